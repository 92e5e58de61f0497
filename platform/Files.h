#pragma once

// Until every caller names the headers it uses: the file operations, one header a concern.
#include "platform/InputFiles.h"
#include "platform/MediumProbe.h"
#include "platform/NumberedFiles.h"
#include "platform/OutputFiles.h"
#include "platform/RandomFiles.h"
#include "platform/RunDirectory.h"
#include "platform/RunDirectoryLock.h"
#include "platform/RunDirectoryReasons.h"
#include "platform/SafeReplace.h"

#pragma once

#include <sys/types.h>

#include <optional>
#include <string_view>

// A run directory shared by several user accounts (the stations of a lab that each log in as
// their own user). A file the program creates is its owner's alone (the list, the record and the
// lock, 0600) or readable by all (the glyph store, 0644), so that a second account could not
// write what the first one made. Where the directory says it is shared, a new file is given to
// the directory's group as well:
// - set-group-id and writable by its group (a group folder, `chmod 2770`): the new file has the
//   directory's group (the system gives it) and the owner's permissions for the group too, 0660
//   or 0664, whatever the umask;
// - sticky and writable by all (`chmod 1777`, as /tmp): the same where the file can be given the
//   directory's group (its maker belongs to that group), else it stays its owner's alone: a
//   world-writable folder names no group whose members may read participants' results.
// Anywhere else nothing changes.
namespace peklar {

enum class FolderSharing { NotShared, GroupFolder, StickyFolder };

// How the current directory is shared.
FolderSharing CurrentFolderSharing();

// Gives the file just created on `fd`, which was made with `mode`, to the current directory's
// group as above. Failures are ignored: the file then keeps what its creation gave it.
void ShareNewFile(int fd, mode_t mode);

// Why an existing file `name` of the current directory cannot be replaced by a rename although
// it may be written: in a sticky directory only the file's owner, the directory's owner and the
// superuser may replace or remove it. EPERM then, else 0 (also when it does not exist).
int StickyReplaceRefusal(std::string_view name);

}  // namespace peklar

// lock-holder: another program that holds the run directory's lock, as a station stopped (Ctrl-Z,
// a debugger) while it saves would. In the current directory it takes the fcntl lock on
// peklar.lck (making the file when missing), writes "held" and a line end to standard output,
// and holds the lock until its standard input ends or it is killed.
//
//   lock-holder
//
// Exit status: 0 after standard input ended, 1 when the lock could not be taken.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main() {
  const int fd = ::open("peklar.lck", O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct flock request {};
  request.l_type = F_WRLCK;
  request.l_whence = SEEK_SET;
  if (fd < 0 || ::fcntl(fd, F_SETLK, &request) != 0) {
    std::perror("lock-holder: peklar.lck");
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  char byte;
  while (::read(STDIN_FILENO, &byte, 1) > 0) {
  }
  return 0;
}

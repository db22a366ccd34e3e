// The kelmo program: parses the command line, picks a backend and runs the application.
#include <cstdio>

int main() {
  std::puts("kelmo");
  return 0;
}

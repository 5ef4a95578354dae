// The vellicor command line. Placeholder until the app layer lands.
#include <cstdio>
int main() {
  std::puts("vellicor");
  return 0;
}

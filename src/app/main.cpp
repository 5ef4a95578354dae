// The vellicor command line; everything lives in the app library.
#include "app/cli/app.h"

int main(int argc, char** argv) {
  return vellicor::run_app(argc, argv);
}

/*
 * Program entry: hands argc and argv to Pelidrom::ProgramMain and returns its result.
 */
#include "ui/Pelidrom.h"

int main(int argc, char* argv[]) {
  return Pelidrom::ProgramMain(argc, argv);
}

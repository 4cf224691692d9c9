/*
 * Passes the request to the kernel singleton, then answers a fixed text.
 */
#include "vemo/tasks/consolecmdquit.h"

#include "vemo/tasks/kernel.h"

namespace vemo {

std::string CConsoleCmdQuit::Execute() {
  CKernel::GetSingletonPtr()->Quit();
  return "bye bye";
}

}  // namespace vemo

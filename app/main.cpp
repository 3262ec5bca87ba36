#include "app/process_start.h"
#include "dialog/form1.h"
#include "toolkit/run_form.h"

namespace {

constexpr const char* kProgram = "vardel-config";

}  // namespace

// The command line is not read: the settings file is the program's only input.
int main() {
    app::startProcess();
    dialog::Form1 form;
    const auto backend = toolkit::makeBackend();
    toolkit::endProcess(toolkit::runForm(form.session(), *backend, kProgram));
}

#include "app/process_start.h"
#include "dialog/form1.h"

// The command line is not read: the settings file is the program's only input.
int main() {
    app::startProcess();
    dialog::Form1 form;
    return toolkit::runForm(form.session());
}

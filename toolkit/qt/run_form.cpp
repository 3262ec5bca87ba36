#include "toolkit/form_session.h"

namespace toolkit {

int runForm(FormSession&) { return 1; }

}  // namespace toolkit

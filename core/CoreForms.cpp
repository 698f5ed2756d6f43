#include "CoreForms.h"

#include "Forms.h"

namespace brivna {

void RegisterCoreForms()
{
}

}  // namespace brivna

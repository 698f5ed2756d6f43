/*
 * Ties three form names to functions that each build a new window without a parent, so registering
 * creates no window yet.
 */
#include "questions/QuestionsForms.h"

#include "core/ui/FormNames.h"
#include "core/ui/Forms.h"
#include "questions/frmUstawieniaInternetowe.h"
#include "questions/frmZadajPytanie.h"
#include "questions/frmZadajPytanieEdycja.h"

namespace brivna {

void RegisterQuestionsForms()
{
    RegisterForm(FormNames::frmZadajPytanie, [] { return new frmZadajPytanie; });
    RegisterForm(FormNames::frmZadajPytanieEdycja, [] { return new frmZadajPytanieEdycja; });
    RegisterForm(FormNames::frmUstawieniaInternetowe, [] { return new frmUstawieniaInternetowe; });
}

}  // namespace brivna

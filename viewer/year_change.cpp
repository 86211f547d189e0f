// Changes of the start or end year: a reload becomes pending.
#include "engine/process_state.h"
#include "viewer/captions.h"
#include "viewer/commands.h"

namespace cie {

namespace {

void ReloadPending(View& view) {
    view.SetProgress(0);
    State.ReloadNeeded = true;
}

}  // namespace

void SERfromChange(View& view) {
    ReloadPending(view);
    const int firstYear = view.SpinValue(Spin::SERfrom);
    view.SetCaption(Caption::BitBtn2, ReadYearCaption(firstYear));
    view.SetCaption(Caption::BitBtn3, ReadYearsCaption(firstYear, view.SpinValue(Spin::SERto)));
}

void SERtoChange(View& view) {
    ReloadPending(view);
    const int firstYear = view.SpinValue(Spin::SERfrom);
    view.SetCaption(Caption::BitBtn3, ReadYearsCaption(firstYear, view.SpinValue(Spin::SERto)));
    view.SetCaption(Caption::BitBtn2, ReadYearCaption(firstYear));
}

}  // namespace cie

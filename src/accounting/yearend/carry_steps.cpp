// The carry-forward steps of the closing run (stubs until they are built).
#include "accounting/yearend/closing.h"

namespace quim::accounting::yearend {

StepResult UPDATEBATCH(ClosingContext&, bool) { return StepResult::success(); }
StepResult UPDATEEXBATCH(ClosingContext&, bool) { return StepResult::success(); }
StepResult UPDATEPRODUCT(ClosingContext&) { return StepResult::success(); }
StepResult UPDATESTOCKLOCATION(ClosingContext&, bool) { return StepResult::success(); }
StepResult COPYSTOCKFILE(ClosingContext&, const std::string&) { return StepResult::success(); }
StepResult TRANSFERPENDINGPKSLIP(ClosingContext&, bool&) { return StepResult::success(); }
StepResult TRANSFERPURCHASERETURN(ClosingContext&) { return StepResult::success(); }
StepResult TRANSFERPENDINGPURCHORD(ClosingContext&) { return StepResult::success(); }
StepResult TRANSFERPENDINGCRNOTE(ClosingContext&) { return StepResult::success(); }
StepResult TRANSFERUNPAIDBILLSOFSALESPERSON(ClosingContext&) { return StepResult::success(); }
StepResult TRANSFERPENDINGINTCRDR(ClosingContext&) { return StepResult::success(); }
StepResult TRANSFERCHEQUEISSUE(ClosingContext&) { return StepResult::success(); }
StepResult TRANSFERHOLDRELESE(ClosingContext&) { return StepResult::success(); }

}  // namespace quim::accounting::yearend

// A value stored from outside that the item's view cannot show, then a store
// of a field of the same item's form: the store must leave the value as it
// is, unless the field edited shows it (the oracle of the values stored
// from outside after every step). The two parts are steps of their own
// kinds ("unseen-value", "form"), run on one item with their arguments under
// "unseen." and "form.".
#include <string>
#include <vector>

#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomUser.h"

void ZQAddStoreUnseenSteps(std::vector<SZQStepKind>& kinds) {
  kinds.push_back({"unseen-store", 6,
                   [](SZQStep& s) {
                     ZQDrawStepPart(s, "unseen", "unseen-value");
                     // The values go into the columns the form reads, into several
                     // of them at once, and half the time into its numbers alone:
                     // the codes its drop-down lists choose and the values of its
                     // ranges, which a store of another field may rewrite with what
                     // the control shows in place of a value it cannot show.
                     s.Set("unseen.form", "1");
                     s.Set("unseen.cells", std::to_string(ZQDraw::Int(1, 4)));
                     if (ZQDraw::Chance(50)) s.Set("unseen.number", "1");
                     ZQDrawStepPart(s, "form", "form");
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     // Cells are tried until one that the form of the item
                     // shows is found, as the user's eye would look there.
                     SZQStep unseen = ZQStepPart(s, "unseen");
                     unseen.Set("attempts", "12");
                     SZQStepOutcome stored;
                     const size_t before = u.unseen.size();
                     ZQRunStepPart(u, s, "unseen", unseen, stored);
                     if (!stored.ran || u.unseen.size() == before) return;
                     out.ran = true;
                     // The store, on the item whose view was looked at.
                     SZQStep form = ZQStepPart(s, "form");
                     form.Set("item", unseen.Get("item"));
                     SZQStepOutcome edited;
                     ZQRunStepPart(u, s, "form", form, edited);
                     // What the oracle compares: the item and the field edited.
                     s.Set("item", form.Get("item"));
                     s.Set("control", form.Get("control"));
                     out.found = edited.found;
                   }});
}

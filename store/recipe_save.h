// The save of an edited recipe, all or nothing: a kill after its new version
// is appended but before the old record is dropped would leave both.
// RecordSave, before the append, notes the old record and the index's size
// in DATEN/SPEICHER.$$$; ForgetSave, after the purge, removes the note; a
// note found at start-up finishes the save.
#pragma once
#include <optional>
#include <string_view>

#include "store/recipe_base.h"
#include "store/store_io.h"

namespace tellario {

// Notes the save of the changed record oldRecord (synced) before the new
// version is appended; the failure when the note could not be written.
[[nodiscard]] std::optional<FileFailure> RecordSave(const RecipeFiles& files, long oldRecord);
// Removes the note once the old record is purged.
void ForgetSave(const RecipeFiles& files);
// Finishes a save that a kill or a failed purge cut short: when the new
// version is in the index and the old record still there, it is flagged;
// every flagged record is purged. A purge that fails ends the program (the
// note must not go before it is done). The note itself is left for the
// work-file clean-up.
void FinishInterruptedSave(std::string_view dataDir);

}  // namespace tellario

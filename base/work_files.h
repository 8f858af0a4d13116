// Every work file the program makes, in one list: a run that is killed may
// leave any of them, and the next start removes them all.
#pragma once
#include <string_view>

namespace tellario {

namespace work_file {
// In the program directory: lists and views the dialogs show, hand-overs.
inline constexpr std::string_view kRecipeListIndex = "_TEMPIND.$$$";
inline constexpr std::string_view kList = "TEMP.$$$";  // also the page's hand-over to the editor
inline constexpr std::string_view kSecondList = "TEMP2.$$$";
inline constexpr std::string_view kLexiconIndex = "TEMP4.$$$";
inline constexpr std::string_view kTipMenu = "TEMP7.$$$";
inline constexpr std::string_view kCategoryMenu = "KATBEARB.$$$";
inline constexpr std::string_view kCategoryList = "KAT.$$$";
inline constexpr std::string_view kUnitMenu = "MASBEARB.$$$";
inline constexpr std::string_view kSearchFields = "SUCHEN.$$$";
inline constexpr std::string_view kPagePrint = "PRNT.$$$";
inline constexpr std::string_view kHelpPrint = "DRKTEMP.$$$";
inline constexpr std::string_view kZoom = "ZOOM.$$$";
inline constexpr std::string_view kArchiverTemp = "ARJTEMP.$00";  // the archiver's own, in its working directory
// In DATEN/.
inline constexpr std::string_view kDatabaseList = "DB-IDX.$$$";
inline constexpr std::string_view kUnitTable = "MAS.$$$";
inline constexpr std::string_view kImportChecksums = "CRC.DAT";
inline constexpr std::string_view kBackupArchive = "BACKUP.$$$";
inline constexpr std::string_view kRestoreDirectory = "RESTORE.$$$";
inline constexpr std::string_view kRebuiltIngredients = "REZEPTE.ZU$";
inline constexpr std::string_view kRebuiltText = "REZEPTE.DA$";
inline constexpr std::string_view kRebuiltIndex = "REZEPTE.IN$";
inline constexpr std::string_view kSaveNote = "SPEICHER.$$$";  // an edited recipe's save in progress
// Beside an index whose records are written in place (DATEN/, or the program
// directory for a list's own index).
inline constexpr std::string_view kRecordNote = "SATZ.$$$";
// Any file written under a work name beside its target (ReplaceFile), in
// the program directory, DATEN/ and AUSGABE/.
inline constexpr std::string_view kReplacementSuffix = ".tmp$";

// The names above by the folder they are made in (the restore's directory apart).
inline constexpr std::string_view kInProgramDirectory[] = {
    kRecipeListIndex, kList,         kSecondList, kLexiconIndex, kTipMenu, kCategoryMenu, kCategoryList,
    kUnitMenu,        kSearchFields, kPagePrint,  kHelpPrint,    kZoom,    kArchiverTemp, kRecordNote};
inline constexpr std::string_view kInDataDirectory[] = {kDatabaseList,  kUnitTable,          kImportChecksums,
                                                        kBackupArchive, kRebuiltIngredients, kRebuiltText,
                                                        kRebuiltIndex,  kSaveNote,           kRecordNote};
}  // namespace work_file

// What start-up does before anything else touches a file: finishes a change
// of DATEN whose new files were complete (its commit mark written), then
// removes every work file, which also takes back a change without a mark.
// programDir: the program directory ("." for the current one).
void RecoverInterruptedWork(std::string_view programDir);

}  // namespace tellario

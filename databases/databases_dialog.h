// The dialog that switches, creates, renames and deletes RecipeBases.
#pragma once

namespace tellario {

// Main menu entry point (208, Ctrl+W).
void ManageDatabases();

}  // namespace tellario

#pragma once
// The statistics and reports screens. Until they are built they open as empty
// screens with their captions.

void EnregistrerFenetresRapports();

#pragma once
// The statistics and reports screens. Until they are built they open as empty
// screens with their captions.

void EnregistrerFenetresRapports();

class QWidget;
// The report and statistics screens take the main window's area: its top
// left corner, its width, and its height less the bottom bar's and 400
// twips. Nothing for a screen shown on its own.
void OccuperLaZoneDesEcrans(QWidget* ecran);

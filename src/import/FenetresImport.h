#pragma once
// The screens of import and company capture (the capture browser among
// them), and the imports the folders below reach through core/Importations.

void EnregistrerFenetresImport();

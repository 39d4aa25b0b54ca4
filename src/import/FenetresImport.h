#pragma once
// The screens of import and company capture. Until it is built the web-capture
// screen opens as an empty screen with its caption.

void EnregistrerFenetresImport();

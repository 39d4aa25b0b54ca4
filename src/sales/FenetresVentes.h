#pragma once
// The screens of the sales subsystems: campaigns, financial documents and deals.
// Until they are built they open as empty screens with their captions.

void EnregistrerFenetresVentes();

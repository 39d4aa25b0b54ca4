#pragma once
// The template screens in the registry: the template editor FormNewModeles
// and the document generator FormGenerDoc.

void EnregistrerFenetresModeles();

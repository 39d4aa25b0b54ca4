#pragma once
// The financial documents screen and the editor of one document. Until they
// are built they hold what other screens read and write: the document tree
// ListeFin (one group per document type), the company box NumSoc and label
// RaisonSociale; the editor's boxes TypeDocument, NumSoc and Soc.

#include <QWidget>

QWidget* NouvelEcranFinance();
QWidget* NouvelEditeurFinance();

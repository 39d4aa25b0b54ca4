#pragma once
// The financial documents screen. Until it is built it holds what other
// screens read and write: the document tree ListeFin (one group per document
// type), the company box NumSoc and label RaisonSociale.

#include <QWidget>

QWidget* NouvelEcranFinance();

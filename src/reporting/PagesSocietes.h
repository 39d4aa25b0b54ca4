#pragma once
// The pages about companies, from rows already read: the company list and a
// company's dossier (cover page, identity, custom fields, contacts,
// financial documents, journal).

#include "reporting/ValeursPage.h"

#include <QStringList>

// The condition of a company list: empty for every company; "where" alone
// (any case) for every company but the private contacts; else a condition
// with or without its leading "where". The SQL to run and its value.
struct SelectionSocietes {
  QString sql;
  QVariantList parametres;
};
SelectionSocietes SelectionListeSocietes(const QString& clause);

// The list's lines; nothing at all when there is no company.
QStringList PageListeSocietes(const QString& titre, const Rangees& societes, const ContextePage& contexte);

struct DossierSociete {
  Rangee societe;
  Rangees contacts;
  Rangees finances;
  Rangees evenements;  // oldest first
  QStringList libellesLibres;  // the captions of the six custom fields
  QString raisonSocialeFirme;  // the firm's own name
};
QStringList PageDossierSociete(const DossierSociete& dossier, const ContextePage& contexte);

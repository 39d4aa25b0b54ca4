#pragma once
// The start page MonitorScreen.html beside the database: the firm's
// template "MonitorScreen" of the template table with its placeholders
// filled from the user's and the firm's identity, today's date and the
// amount invoiced over the last 365 days. The background instance writes
// it at the end of each of its rounds.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class Base;

namespace PageDemarrage {

// The values the placeholders receive, taken from the settings.
struct Identite {
  QString monNom, monPrenom, utilisateur, maSignature, raisonSociale, adresse1, adresse2, cp, ville, monEmail,
      siret, naf, telephone, fax, detail, rib;
  static Identite DesParametres();
};

// The template with every placeholder replaced, in the order of the table,
// each value escaped for HTML; totalFactures is asked only when the page
// holds "#MonCA#", and a total it cannot give ends the filling (nothing).
std::optional<QString> Remplir(QString modele, const Identite& identite, const QDate& aujourdhui,
                               const std::function<std::optional<QString>()>& totalFactures);

// The invoiced total (invoices not cancelled, created after now less 365
// days) in the French number format; "0" when there is none.
std::optional<QString> TotalFactures(Base& base, const QDateTime& maintenant);

// Reads the template, fills it and writes the page; false, with an earlier
// page left as it was, when any step fails.
bool GenererMonitorScreen();

}  // namespace PageDemarrage

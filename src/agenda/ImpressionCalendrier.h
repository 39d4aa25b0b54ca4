#pragma once
// The print-out of the calendar screen's view, apart from the widgets: the
// week grid by half hours, the month grid or the planning table, written as
// the lines of an HTML page from what the view was drawn from (the week's
// slots, the month's day texts, the planning's records).

#include "agenda/TraceCalendrier.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace Calendrier {

struct DonneesImpression {
  Vue vue = Vue::Semaine;
  QString legende;                   // the range caption (LabelJour8)
  std::array<QString, 7> nomsJours;  // the day headers, first line (LabelJour0..6)
  std::array<QString, 7> datesJours; // and second line (LabelJour20..26), week only
  CasesSemaine cases;                // week
  QStringList textesLignes;          // month: day d at d - 1; planning: the records
  QDate consultee;                   // month
  QString login;                     // the footer's
  QDate aujourdhui;                  // the footer's
};

// The rows of a planning print-out at most.
inline constexpr int kLignesImpressionMax = 200;

// The text a week slot's entry record prints: its title (the company, else
// the first 30 characters of the event's text, "PARTICULIER " taken out),
// "<br>" and the type; the data escaped.
QString TexteEntreeImpression(const QString& enregistrement);

// The page's lines, one a write; the data is escaped, the markup the page's own.
QStringList PageImpression(const DonneesImpression& donnees);

}  // namespace Calendrier

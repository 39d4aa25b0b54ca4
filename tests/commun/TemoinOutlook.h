#pragma once
// The in-memory Outlook, installed for the tests of the desktop calendar's
// callers: they read its appointments and its call log.

#include "platform/outlook/OutlookMemoire.h"

#include <gtest/gtest.h>
#include <memory>

namespace TemoinOutlook {

// Installed until the returned guard goes (the absent Outlook comes back).
class Installe {
 public:
  Installe() : outlook(std::make_shared<Outlook::OutlookMemoire>()) { Outlook::DefinirPasserelleOutlook(outlook); }
  ~Installe() { Outlook::DefinirPasserelleOutlook(nullptr); }
  Installe(const Installe&) = delete;
  Installe& operator=(const Installe&) = delete;

  // An appointment of this Outlook, and the marker an event linked to it carries.
  QString Rendezvous(const QString& sujet = QStringLiteral("Rendez-vous")) {
    Outlook::RendezVous r;
    r.sujet = sujet;
    r.debut = QDateTime(QDate(2026, 1, 5), QTime(9, 0));
    return outlook->AjouterRendezVous(r);
  }
  static QString Marque(const QString& id) { return QStringLiteral("(OTL") + id + u')'; }
  bool Existe(const QString& id) { return outlook->RendezVousParId(id).EstValeur(); }
  // The appointments created through the layer, their bodies in order.
  QStringList Crees() {
    QStringList corps;
    const auto tous = outlook->OccurrencesEntre(QDateTime(QDate(2000, 1, 1), QTime()), QDateTime(QDate(2100, 1, 1), QTime()));
    for (const Outlook::RendezVous& r : tous.Valeur())
      if (r.sujet != u"Rendez-vous") corps << r.corps;
    return corps;
  }

  // The identifier of the first appointment created through the layer.
  QString PremierCree() {
    const auto tous = outlook->OccurrencesEntre(QDateTime(QDate(2000, 1, 1), QTime()), QDateTime(QDate(2100, 1, 1), QTime()));
    for (const Outlook::RendezVous& r : tous.Valeur())
      if (r.sujet != u"Rendez-vous") return r.id;
    return {};
  }

  std::shared_ptr<Outlook::OutlookMemoire> outlook;
};

}  // namespace TemoinOutlook

#pragma once
// The print-outs that folders below the reports ask for. The reports folder
// installs what prints them when it registers its screens; until then
// nothing is printed and every call answers so.

#include <QString>
#include <QVariantList>
#include <functional>

namespace Impressions {

struct Imprimeur {
  // Path of the page of the query's rows, empty when none was written; the
  // values are bound to the query's "?" marks.
  std::function<QString(const QString& titre, const QString& requete, const QVariantList& parametres)> resultat{};
  // The companies the clause selects (" where ..." or empty).
  std::function<bool(const QString& titre, const QString& clause)> listeSocietes{};
  std::function<bool(int numSoc)> dossierSociete{};
  std::function<bool(int numEvt)> evenement{};
  // A user's actions of a day or week (genre 0 to 4, empty user: the login);
  // the page's path, empty when none was written.
  std::function<QString(int genre, const QString& date, const QString& utilisateur)> actions{};
};

void Definir(Imprimeur imprimeur);

QString Resultat(const QString& titre, const QString& requete, const QVariantList& parametres = {});
bool ListeSocietes(const QString& titre, const QString& clause);
bool DossierSociete(int numSoc);
bool Evenement(int numEvt);
QString Actions(int genre, const QString& date, const QString& utilisateur);

}  // namespace Impressions

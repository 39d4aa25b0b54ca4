#pragma once
// What folders below the imports ask of them. The import folder installs it
// when it registers its screens; until then nothing is imported and every
// call answers so.

#include <QList>
#include <QString>
#include <functional>

namespace Importations {

// A result of the company-register search, as the company tree shows it:
// its name, then its grey detail line.
struct ResultatRegistre {
  QString nom;
  QString detail;
};
// What the register answered: result k is shown as the nodes "i<k>" and
// "j<k>"; retirerLancement when the search ran, so that its launch node goes.
struct ReponseRegistre {
  QList<ResultatRegistre> resultats;
  bool retirerLancement = false;
};
// Called once the register's page has been read; never when the register did
// not answer or when another look-up was still running.
using FinRecherche = std::function<void(const ReponseRegistre& reponse)>;

struct Importateur {
  // Creates the companies and contacts of a vCard file; false when it could not.
  std::function<bool(const QString& chemin)> vcard;
  // Searches the public company register for the company screen's search
  // text; the answer comes later, through fin.
  std::function<void(const QString& recherche, FinRecherche fin)> rechercheInternet;
  // Shows the legal details of a result of the last search.
  std::function<void(int index, const QString& titre)> renseignementsJuridiques;
};

void Definir(Importateur importateur);

bool ImporterVCard(const QString& chemin);
void RechercherSocieteInternet(const QString& recherche, FinRecherche fin);
void AfficherRenseignementsJuridiques(int index, const QString& titre);

}  // namespace Importations

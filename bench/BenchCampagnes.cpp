// The campaign recipients over 20,000 contacts: the recipient tree built
// from the filter on the campaign screen (query, coordinates, nodes and the
// widget tree), beside raw SQLite C API code walking the same statement and
// reading the same columns; and one check of a category on that tree, which
// recounts the checked leaves.

#include "ApplicationBanc.h"
#include "Banc.h"
#include "BaseTemporaire.h"
#include "SQLiteBrut.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "sales/DestinatairesCampagne.h"
#include "sales/FenetresVentes.h"
#include "sales/FormMailing.h"
#include "sales/NomsVentes.h"

#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSocietes = 10000;
constexpr int kContactsParSociete = 2;

const char* const kCategories[] = {"Client", "Prospect", "Fournisseur", "Partenaire", "Ancien client", "Presse",
                                   "Salon 2026", "Administration", "Association", "Revendeur"};

void Remplir(Base& base) {
  bool ok = true;
  for (int i = 1; i <= kSocietes; ++i) {
    ok &= base.Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie, NomContact, Adresse1, CP, Ville) "
                                       "VALUES (?, ?, ?, ?, '3 rue de l''Église', '29200', 'Brest')"),
                        {i, QStringLiteral("Société « %1 » d'Été").arg(i), QString::fromUtf8(kCategories[i % 10]),
                         QStringLiteral("Anaïs Dupont%1").arg(i)});
    for (int k = 0; k < kContactsParSociete; ++k)
      ok &= base.Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom, Fonction, Email, Telephone) "
                                         "VALUES (?, 'Anaïs', ?, 'Gérante', ?, '01 23 45 67 89')"),
                          {i, QStringLiteral("Dupont%1").arg(k == 0 ? QString::number(i) : QStringLiteral("x")),
                           QStringLiteral("c%1.%2@societe.fr").arg(i).arg(k)});
  }
  if (!ok) qFatal("Les contacts du banc d'essai n'ont pas pu être écrits");
}

struct Monde {
  BaseTemporaire base{Remplir};
  FormMailing* ecran = nullptr;
  Monde() {
    AssurerApplication();
    DefinirRepondeur(std::make_shared<RepondeurScripte>());
    EnregistrerFenetresVentes();
    ecran = qobject_cast<FormMailing*>(Fenetres::Charger(NomsVentes::FormMailing::Nom));
  }
};

Monde& LeMonde() {
  static Monde& monde = Banc::Garder<Monde>();
  monde.base.Activer();
  Principale::Filtre.clear();
  return monde;
}

void Brut_DestinatairesFiltre(benchmark::State& etat) {
  Monde& monde = LeMonde();
  SQLiteBrut brut(monde.base.Fichier());
  const QByteArray sql = DestinatairesCampagne::RequeteFiltre(QString(), false).toUtf8();
  sqlite3_stmt* requete = brut.Preparer(sql.constData());
  for (auto _ : etat) {
    qint64 lignes = 0;
    while (brut.Pas(requete) == SQLITE_ROW) {
      for (int c = 0; c < 17; ++c) {
        const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(requete, c));
        benchmark::DoNotOptimize(QString::fromUtf8(texte ? texte : ""));
      }
      ++lignes;
    }
    brut.Reprendre(requete);
    if (lignes != kSocietes * kContactsParSociete) etat.SkipWithError("lignes manquantes");
  }
  brut.Arreter(etat);
}

// The tree built without the widgets: the share of the query and the rules.
void Campagnes_ArbreSansEcran(benchmark::State& etat) {
  Monde& monde = LeMonde();
  std::shared_ptr<Base> base = OuvrirBase();
  for (auto _ : etat) {
    const DestinatairesCampagne::Construction c = DestinatairesCampagne::DepuisFiltre(*base, QString(), false, QStringLiteral("0"));
    if (c.arbre.Taille() != 10 + kSocietes * (1 + kContactsParSociete)) etat.SkipWithError("arbre incomplet");
  }
  (void)monde;
}

void Campagnes_InitListe(benchmark::State& etat) {
  Monde& monde = LeMonde();
  monde.ecran->TypeMail();
  for (auto _ : etat) monde.ecran->InitListe();
  // Categories, companies and their contacts: every one has an address.
  if (monde.ecran->Destinataires().Taille() != 10 + kSocietes * (1 + kContactsParSociete))
    etat.SkipWithError("arbre incomplet");
}

void Campagnes_CocherCategorie(benchmark::State& etat) {
  Monde& monde = LeMonde();
  monde.ecran->TypeMail();
  QTreeWidgetItem* categorie = monde.ecran->Liste()->topLevelItem(0);
  bool coche = false;
  for (auto _ : etat) {
    coche = !coche;
    categorie->setCheckState(0, coche ? Qt::Checked : Qt::Unchecked);
  }
  benchmark::DoNotOptimize(monde.ecran->Etat().NbDestinataires);
}

}  // namespace

BENCHMARK(Brut_DestinatairesFiltre)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Campagnes_ArbreSansEcran)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Campagnes_InitListe)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Campagnes_CocherCategorie)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

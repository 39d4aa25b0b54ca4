// The settings dialog: its opening (every field of the table copied from the
// holders into about 130 boxes, the rights applied to the labels), beside a
// plain widget given as many line edits with their texts; and an apply that
// saves both settings rows, beside two raw UPDATEs of the same rows.

#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "SQLiteBrut.h"
#include "core/MessageBox.h"
#include "core/Parametres.h"
#include "settings/ChampsParametres.h"
#include "settings/FormParametres.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

class Monde {
 public:
  Monde() : m_base([](Base&) {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("USERNAME", "jdupont");
    qputenv("COMPUTERNAME", "POSTE-1");
    AssurerApplication();
    m_base.Activer();
    DefinirRepondeur(std::make_shared<RepondeurScripte>());
    ChargerParametres();
    Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("L'Œuvre « Réunie »"));
    Principale::Perso.DefinirTexte(QStringLiteral("MaSignature"), QStringLiteral("<b>Zoé O'Neil</b>\r\n<hr>"));
  }
  QString Fichier() const { return m_base.Fichier(); }
  void Activer() {
    m_base.Activer();
    DefinirRepondeur(std::make_shared<RepondeurScripte>());
  }

 private:
  BaseTemporaire m_base;
};

Monde& LeMonde() {
  static Monde monde;
  monde.Activer();
  return monde;
}

void BM_Parametres_Ouverture(benchmark::State& etat) {
  LeMonde();
  for (auto _ : etat) {
    FormParametres dialogue;
    benchmark::DoNotOptimize(&dialogue);
  }
}
BENCHMARK(BM_Parametres_Ouverture)->Unit(benchmark::kMillisecond);

// Baseline: as many line edits as the table has fields, each given its
// holder's text.
void BM_Parametres_Ouverture_BoitesBrutes(benchmark::State& etat) {
  LeMonde();
  const auto champs = ChampsParametres::Table();
  for (auto _ : etat) {
    QWidget fenetre;
    auto* disposition = new QVBoxLayout(&fenetre);
    for (const ChampDialogue& champ : champs) {
      auto* boite = new QLineEdit(&fenetre);
      if (const ChampParametre* porteur = ChampsParametres::Porteur(champ)) boite->setText(porteur->texte);
      disposition->addWidget(boite);
    }
    fenetre.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(&fenetre);
  }
}
BENCHMARK(BM_Parametres_Ouverture_BoitesBrutes)->Unit(benchmark::kMillisecond);

void BM_Parametres_Appliquer(benchmark::State& etat) {
  LeMonde();
  FormParametres dialogue;
  dialogue.AfficherParam(0);
  auto* raison = dialogue.findChild<QLineEdit*>(QStringLiteral("RaisonSociale"));
  auto* nom = dialogue.findChild<QLineEdit*>(QStringLiteral("MonEmail"));
  int tour = 0;
  for (auto _ : etat) {
    // A change of each row, so that both are written.
    raison->setText(QStringLiteral("L'Œuvre « Réunie » %1").arg(++tour));
    nom->setText(QStringLiteral("zoe%1@oeuvre.fr").arg(tour));
    dialogue.BoutonDNL2_Click();
  }
}
BENCHMARK(BM_Parametres_Appliquer)->Unit(benchmark::kMillisecond);

// Baseline: the two rows' texts written by two raw UPDATEs, each checked to
// change its row.
void BM_Parametres_Appliquer_DeuxUpdatesBruts(benchmark::State& etat) {
  Monde& monde = LeMonde();
  FermerConnexion();
  SQLiteBrut brut(monde.Fichier(), SQLITE_OPEN_READWRITE);
  sqlite3_stmt* requete = brut.Preparer("UPDATE Utilisateurs SET Parametres = ? WHERE Num = ?");
  sqlite3_stmt* nums = brut.Preparer(
      "SELECT (SELECT min(Num) FROM Utilisateurs WHERE UserName = 'Systeme'), "
      "(SELECT min(Num) FROM Utilisateurs WHERE UserName = 'jdupont')");
  if (brut.Pas(nums) != SQLITE_ROW) {
    etat.SkipWithError("rangées introuvables");
    return;
  }
  const sqlite3_int64 rangees[] = {sqlite3_column_int64(nums, 0), sqlite3_column_int64(nums, 1)};
  brut.Reprendre(nums);
  const QByteArray textes[] = {TexteDesChamps(Principale::Public).toUtf8(), TexteDesChamps(Principale::Perso).toUtf8()};
  int tour = 0;
  for (auto _ : etat) {
    ++tour;
    for (int i = 0; i < 2; ++i) {
      brut.LierTexte(requete, 1, textes[i] + QByteArray::number(tour));
      brut.Lier(sqlite3_bind_int64(requete, 2, rangees[i]));
      brut.Finir(requete);
      if (sqlite3_changes(brut.Db()) != 1) {
        etat.SkipWithError("rangée non modifiée");
        return;
      }
    }
    if (brut.Arreter(etat)) return;
  }
}
BENCHMARK(BM_Parametres_Appliquer_DeuxUpdatesBruts)->Unit(benchmark::kMillisecond);

}  // namespace

// The custom deal fields: the definitions loaded from the shared settings or
// the workstation copy, compacted into the ten slots, saved to the settings
// row of a real database and to the copy, and the editor's operations.

#include "JournalTest.h"
#include "core/Fichiers.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "sales/ChampsAffaire.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using ChampsAffaire::Emplacements;

const QString kPlace = QStringLiteral("Ajouter un champ");

class ChampsAffaireTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    ChargerParametres();
    Principale::Public.DefinirTexte(ChampsAffaire::kCle, QString());
    ASSERT_TRUE(EnregistrerParametres());
  }
  // The shared settings row as stored.
  QString RangeePartagee() {
    return base->Valeur(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE UserName = 'Systeme'")).valeur.toString();
  }
  static QString Copie() { return Fichiers::LireFichier(ChampsAffaire::FichierCopie()); }
  static QStringList Noms(const Emplacements& e) {
    QStringList noms;
    for (const auto& slot : e) noms << slot.nom;
    return noms;
  }
  static QString Definitions(const QStringList& noms) {
    QString texte;
    for (int i = 0; i < 10; ++i) texte += (i < noms.size() ? noms[i] : QString()) + QStringLiteral(";|");
    return texte;
  }
};

TEST_F(ChampsAffaireTest, UneNouvelleBaseStockeLEmplacementPourTous) {
  ASSERT_FALSE(QFile::exists(ChampsAffaire::FichierCopie()));
  for (const bool administrateur : {false, true}) {
    Principale::Public.DefinirTexte(ChampsAffaire::kCle, QString());
    QFile::remove(ChampsAffaire::FichierCopie());
    Emplacements e = ChampsAffaire::Conception();
    ChampsAffaire::Charger(e, administrateur);
    const QString attendu = QStringLiteral("Ajouter un champ;|;|;|;|;|;|;|;|;|;|");
    EXPECT_EQ(Principale::Public.Texte(ChampsAffaire::kCle), attendu);
    EXPECT_EQ(Copie(), attendu);
    EXPECT_TRUE(RangeePartagee().contains(QStringLiteral("ChampsAffaire=") + attendu)) << RangeePartagee().toStdString();
    EXPECT_EQ(e[0].nom, kPlace);
    EXPECT_TRUE(e[0].nomVisible);
    EXPECT_FALSE(e[0].valeurVisible);
    EXPECT_FALSE(e[1].nomVisible);
  }
}

TEST_F(ChampsAffaireTest, RemplissageCompacteEtEmplacementDeLAdministrateur) {
  struct Cas {
    QString texte;
    bool administrateur;
    QStringList noms;  // the ten slots after filling
  };
  const QStringList dix{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"),
                        QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H"), QStringLiteral("I"), QStringLiteral("J")};
  const QList<Cas> cas = {
      // The first field once saved: the placeholder follows it for an administrator only.
      {Definitions({QStringLiteral("Budget")}), true, {QStringLiteral("Budget"), kPlace, {}, {}, {}, {}, {}, {}, {}, {}}},
      {Definitions({QStringLiteral("Budget")}), false, {QStringLiteral("Budget"), {}, {}, {}, {}, {}, {}, {}, {}, {}}},
      // Slot 1 of three deleted: the fields move up, the placeholder after them.
      {Definitions({QStringLiteral("A"), QString(), QStringLiteral("C"), kPlace}), true,
       {QStringLiteral("A"), QStringLiteral("C"), kPlace, {}, {}, {}, {}, {}, {}, {}}},
      // Ten real fields: no placeholder.
      {Definitions(dix), true, dix},
      // A stored placeholder is shown to everyone.
      {Definitions({kPlace}), false, {kPlace, {}, {}, {}, {}, {}, {}, {}, {}, {}}},
  };
  for (const Cas& c : cas) {
    // The slots as a reload finds them: fields A, B, C and the placeholder,
    // from which the user deleted B (the third case) or a fresh screen.
    Emplacements e;
    if (c.texte.startsWith(QStringLiteral("A;|;|C")))
      ChampsAffaire::Remplir(Definitions({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), kPlace}), true, e);
    ChampsAffaire::Remplir(c.texte, c.administrateur, e);
    EXPECT_EQ(Noms(e), c.noms) << c.texte.toStdString();
    for (const auto& slot : e) {
      EXPECT_EQ(slot.nomVisible, !slot.nom.isEmpty()) << c.texte.toStdString();
      EXPECT_EQ(slot.valeurVisible, slot.EstChamp()) << c.texte.toStdString();
    }
  }
  // Values stay where they were: the reading of a deal fills them.
  Emplacements e;
  e[0].valeur = QStringLiteral("12 000 €");
  ChampsAffaire::Remplir(Definitions({QStringLiteral("Budget")}), true, e);
  EXPECT_EQ(e[0].valeur, QStringLiteral("12 000 €"));
}

TEST_F(ChampsAffaireTest, LEditeurAjouteSupprimeEtRefuseLesSeparateurs) {
  Principale::Droits.clear();  // every right
  Emplacements e = ChampsAffaire::Conception();
  ChampsAffaire::Charger(e, true);
  ASSERT_TRUE(ChampsAffaire::PeutDefinir());
  EXPECT_EQ(ChampsAffaire::Ouvrir(e, 0).nom, QString());  // the placeholder opens as an empty name

  ASSERT_TRUE(ChampsAffaire::Valider(e, 0, QStringLiteral("Décision d'achat"), QStringLiteral("Oui\r\nNon")));
  EXPECT_EQ(e[0].nom, QStringLiteral("Décision d'achat"));
  EXPECT_EQ(e[1].nom, kPlace);
  // The placeholder is shown after the reload, not stored.
  EXPECT_EQ(Principale::Public.Texte(ChampsAffaire::kCle), QStringLiteral("Décision d'achat;Oui\r\nNon|;|;|;|;|;|;|;|;|;|"));
  EXPECT_EQ(Copie(), Principale::Public.Texte(ChampsAffaire::kCle));
  EXPECT_TRUE(RangeePartagee().contains(QStringLiteral("ChampsAffaire=Décision d'achat;Oui§Non|;|;|")));

  // Refused: nothing changes, nothing is stored, the message is shown.
  const QString avant = Principale::Public.Texte(ChampsAffaire::kCle);
  const QString rangeeAvant = RangeePartagee();
  struct Refus {
    const char* nom;
    const char* valeurs;
  };
  const Refus refus[] = {{"Prix;HT", ""}, {"Prix|HT", ""}, {"Prix=HT", ""}, {"Prix", "a;b"}, {"Prix", "a|b"}, {"Prix", "x=1"}};
  for (const Refus& r : refus) {
    EXPECT_FALSE(ChampsAffaire::Valider(e, 1, QString::fromUtf8(r.nom), QString::fromUtf8(r.valeurs))) << r.nom;
    ASSERT_FALSE(reponses->Questions().isEmpty());
    EXPECT_EQ(reponses->Questions().last().texte, ChampsAffaire::kTexteCaracteresRefuses);
    EXPECT_EQ(e[1].nom, kPlace);
  }
  EXPECT_EQ(Principale::Public.Texte(ChampsAffaire::kCle), avant);
  EXPECT_EQ(RangeePartagee(), rangeeAvant);
  EXPECT_EQ(Copie(), avant);

  // Deletion: Cancel keeps the field, OK empties it.
  reponses->Prevoir(Reponse::Annuler);
  EXPECT_FALSE(ChampsAffaire::Supprimer(e, 0));
  EXPECT_EQ(e[0].nom, QStringLiteral("Décision d'achat"));
  EXPECT_EQ(reponses->Questions().last().texte, QStringLiteral("Confirmez-vous la suppression de ce champ ?"));
  EXPECT_EQ(reponses->Questions().last().style, 1);
  reponses->Prevoir(Reponse::Ok);
  EXPECT_TRUE(ChampsAffaire::Supprimer(e, 0));
  EXPECT_EQ(e[0].nom, kPlace);
  // "Valider" with an empty name deletes too.
  ASSERT_TRUE(ChampsAffaire::Valider(e, 0, QStringLiteral("Budget"), QString()));
  ASSERT_TRUE(ChampsAffaire::Valider(e, 0, QString(), QString()));
  EXPECT_EQ(e[0].nom, kPlace);
}

TEST_F(ChampsAffaireTest, SansLeDroitDAdministrationPasDEditeur) {
  QString droits;
  for (int i = 0; i < 21; ++i) droits += (i == 11 ? QStringLiteral("0") : QStringLiteral("1")) + QStringLiteral(";");
  Principale::Droits = droits;
  EXPECT_FALSE(ChampsAffaire::PeutDefinir());
}

TEST_F(ChampsAffaireTest, UnChampSupprimeAilleursNeRevientPasDUneCopieAncienne) {
  // This workstation's copy still holds two fields; another administrator deleted one.
  ASSERT_TRUE(Fichiers::RemplacerTexte(ChampsAffaire::FichierCopie(),
                                       Definitions({QStringLiteral("Budget"), QStringLiteral("Échéance")})));
  Principale::Public.DefinirTexte(ChampsAffaire::kCle, Definitions({QStringLiteral("Budget")}));
  Emplacements e = ChampsAffaire::Conception();
  ChampsAffaire::Charger(e, false);
  EXPECT_EQ(e[0].nom, QStringLiteral("Budget"));
  EXPECT_EQ(e[1].nom, QString());
  EXPECT_EQ(Copie(), Definitions({QStringLiteral("Budget")}));
  // The shared default wins over an older copy too.
  ASSERT_TRUE(Fichiers::RemplacerTexte(ChampsAffaire::FichierCopie(), Definitions({QStringLiteral("Ancien")})));
  Principale::Public.DefinirTexte(ChampsAffaire::kCle, ChampsAffaire::TexteParDefaut());
  ChampsAffaire::Charger(e, false);
  EXPECT_EQ(e[0].nom, kPlace);
  EXPECT_EQ(Copie(), ChampsAffaire::TexteParDefaut());
  // An empty shared text takes the copy back.
  ASSERT_TRUE(Fichiers::RemplacerTexte(ChampsAffaire::FichierCopie(), Definitions({QStringLiteral("Budget")})));
  Principale::Public.DefinirTexte(ChampsAffaire::kCle, QString());
  ChampsAffaire::Charger(e, false);
  EXPECT_EQ(e[0].nom, QStringLiteral("Budget"));
  EXPECT_EQ(Principale::Public.Texte(ChampsAffaire::kCle), Definitions({QStringLiteral("Budget")}));
}

TEST_F(ChampsAffaireTest, ValeursProposees) {
  ChampsAffaire::Emplacement slot;
  EXPECT_TRUE(ChampsAffaire::ValeursProposees(slot).isEmpty());  // free typing
  slot.valeursPossibles = QStringLiteral("Oui\r\nNon");
  EXPECT_EQ(ChampsAffaire::ValeursProposees(slot), (QStringList{QStringLiteral("Oui"), QStringLiteral("Non")}));
  slot.valeursPossibles = QStringLiteral("A\r\n\r\nC");
  EXPECT_EQ(ChampsAffaire::ValeursProposees(slot), (QStringList{QStringLiteral("A"), QString(), QStringLiteral("C")}));
}

// The workstation's copy of the definitions keeps every character: a field
// and its values named in any language come back whole from the copy when
// the shared settings lack them.
TEST_F(ChampsAffaireTest, LaCopieGardeLesNomsEcritsDansToutesLesLangues) {
  const QString nom = QStringLiteral("Café Nguyễn – Łódź, Güneş ☕");
  const QString valeurs = QStringLiteral("Ŝaŭmo,日本,Œuvre");
  Emplacements e = ChampsAffaire::Conception();
  ASSERT_TRUE(ChampsAffaire::Valider(e, 0, nom, valeurs));
  QFile copie(ChampsAffaire::FichierCopie());
  ASSERT_TRUE(copie.open(QIODevice::ReadOnly));
  EXPECT_TRUE(copie.readAll().contains(nom.toUtf8()));
  Principale::Public.DefinirTexte(ChampsAffaire::kCle, QString());
  Emplacements relu;
  ChampsAffaire::Charger(relu, true);
  EXPECT_EQ(relu[0].nom, nom);
  EXPECT_EQ(relu[0].valeursPossibles, valeurs);
}

}  // namespace

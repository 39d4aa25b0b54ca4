// The sales stages: the default text, the strip rebuilt from the shared text,
// its layout in twips and the pop-up panel of a reached stage, read from a
// real journal.

#include "JournalTest.h"
#include "core/Principale.h"
#include "sales/EtapesVente.h"

#include <gtest/gtest.h>

namespace {

using EtapesVente::Bande;

// Eight entries from labels and actors; every other field empty but the
// chance, which is "10" for each stage.
QString Texte(const QStringList& libelles, const QStringList& auteurs = {}) {
  QString texte;
  // The loop runs to eight whatever the lists hold, so a short list gives entries with an empty
  // label or actor, not fewer entries.
  for (int i = 0; i < 8; ++i) {
    const QString libelle = i < libelles.size() ? libelles[i] : QString();
    const QString auteur = i < auteurs.size() ? auteurs[i] : QString();
    // Six fields split by ";" and closed by "|": the label first, the chance third, the actor
    // fifth. Label A with actor Prospect gives "A;;10;;Prospect;|".
    texte += libelle + QStringLiteral(";;10;;") + auteur + QStringLiteral(";|");
  }
  return texte;
}

class EtapesVenteTest : public JournalTest {};

TEST_F(EtapesVenteTest, LeTexteVideRecoitLeTexteParDefautEtDonneCinqEtapes) {
  // The shared text must be empty here, since AssurerTexteParDefaut fills it only then.
  Principale::Public.DefinirTexte(EtapesVente::kCle, QString());
  EtapesVente::AssurerTexteParDefaut();
  const QString texte = Principale::Public.Texte(EtapesVente::kCle);
  EXPECT_EQ(texte, EtapesVente::TexteParDefaut());
  // Eight entries are closed by "|" although InitEtapes counts five stages below: the spare
  // entries have no label.
  EXPECT_EQ(texte.count(u'|'), 8);
  EXPECT_TRUE(texte.endsWith(u'|'));

  Bande bande;
  EtapesVente::InitEtapes(texte, bande);
  EXPECT_EQ(bande.nbEtapes, 5);
  // A legend is not the stored label as it stands: the stage editor saves "Qualification
  // contact/société", and the strip shows a blank for the slash.
  const QStringList legendes{QStringLiteral("Qualification contact société"), QStringLiteral("Présentation du produit service"),
                             QStringLiteral("Etablissement d'une proposition commerciale"),
                             QStringLiteral("Réponse sur proposition commerciale"), QStringLiteral("Courrier email remerciement")};
  const int reussites[] = {2, 15, 60, 70, 100};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(bande.positions[i].legende, legendes[i]) << i;
    EXPECT_EQ(bande.reussiteEtape[i], reussites[i]) << i;
    // Position 3 is the stage whose actor is the prospect, which turns its box from "Réalisé" to
    // "Constaté".
    EXPECT_EQ(bande.positions[i].legendeCase, i == 3 ? QStringLiteral("Constaté") : QStringLiteral("Réalisé")) << i;
  }
  // The actor keeps the blanks that pad it, so a comparison with the bare word must trim first.
  EXPECT_EQ(bande.positions[1].auteur, QStringLiteral("Agent       "));
  EXPECT_EQ(bande.positions[0].detect, QStringLiteral("Creation auto,Création société"));

  // A text already there is never replaced by the default.
  Principale::Public.DefinirTexte(EtapesVente::kCle, Texte({QStringLiteral("Seule")}));
  EtapesVente::AssurerTexteParDefaut();
  EXPECT_EQ(Principale::Public.Texte(EtapesVente::kCle), Texte({QStringLiteral("Seule")}));
}

TEST_F(EtapesVenteTest, NombreDEtapesLibellesVidesEtActeurs) {
  struct Cas {
    QStringList libelles;
    QStringList auteurs;
    int nbEtapes;
    QStringList legendesCases;  // of the first positions
  };
  // nbEtapes counts the labels that are not empty, wherever they stand: A, B, empty, D give 3. The
  // actor is compared without its outer blanks but with its case, so "  Prospect  " gives
  // "Constaté" and "prospect" gives "Réalisé".
  const QList<Cas> cas = {
      {{}, {}, 0, {}},
      {{QStringLiteral("A"), QStringLiteral("B"), QString(), QStringLiteral("D")}, {}, 3,
       {QStringLiteral("Réalisé"), QStringLiteral("Réalisé"), QStringLiteral("Réalisé"), QStringLiteral("Réalisé")}},
      {{QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("Prospect "), QStringLiteral("Prospect")}, 2,
       {QStringLiteral("Constaté"), QStringLiteral("Constaté")}},
      {{QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("  Prospect  "), QStringLiteral("prospect")}, 2,
       {QStringLiteral("Constaté"), QStringLiteral("Réalisé")}},
  };
  for (const Cas& c : cas) {
    Bande bande;
    EtapesVente::InitEtapes(Texte(c.libelles, c.auteurs), bande);
    EXPECT_EQ(bande.nbEtapes, c.nbEtapes) << c.libelles.join(u',').toStdString();
    // The expected list may be longer than nbEtapes: the second case checks four positions for
    // three stages, the unlabelled one included.
    for (int i = 0; i < c.legendesCases.size(); ++i)
      EXPECT_EQ(bande.positions[i].legendeCase, c.legendesCases[i]) << c.libelles.join(u',').toStdString() << " " << i;
  }
  // Labels at 0, 1 and 3: position 2 is shown empty, position 3 hidden.
  Bande bande;
  EtapesVente::InitEtapes(Texte({QStringLiteral("A"), QStringLiteral("B"), QString(), QStringLiteral("D")}), bande);
  // Disposer receives the count and not the labels, so a count of 3 shows positions 0 to 2
  // whatever they hold.
  const EtapesVente::Disposition d = EtapesVente::Disposer(12000, 600, bande.nbEtapes, 0);
  EXPECT_TRUE(d.visible[2]);
  EXPECT_EQ(bande.positions[2].legende, QString());
  EXPECT_FALSE(d.visible[3]);
}

TEST_F(EtapesVenteTest, UnChangementDActeurOuDePourcentageEstReluSansFermerLEcran) {
  Bande bande;
  EtapesVente::InitEtapes(EtapesVente::TexteParDefaut(), bande);
  ASSERT_EQ(bande.positions[3].legendeCase, QStringLiteral("Constaté"));
  ASSERT_EQ(bande.reussiteEtape[3], 70);
  QString change = EtapesVente::TexteParDefaut();
  // The searched piece must match the default text to the character, the blank after the actor
  // included, or nothing is replaced. The new piece leaves the chance empty, which is read as 0.
  change.replace(QStringLiteral(";;70;25;Prospect ;"), QStringLiteral(";;;25;Agent       ;"));
  EtapesVente::InitEtapes(change, bande);
  EXPECT_EQ(bande.positions[3].legendeCase, QStringLiteral("Réalisé"));
  EXPECT_EQ(bande.reussiteEtape[3], 0);
  EXPECT_EQ(bande.reussiteEtape[2], 60);
  // An empty text leaves the strip as it was.
  EtapesVente::InitEtapes(QString(), bande);
  EXPECT_EQ(bande.nbEtapes, 5);
  EXPECT_EQ(bande.reussiteEtape[2], 60);
}

TEST_F(EtapesVenteTest, DispositionDeLaBande) {
  struct Cas {
    int nbEtapes;
    int pasPrecedent;
    int pas;
  };
  // Window 12600 twips wide, first bar at 600: 12000 twips to share.
  const Cas cas[] = {{8, 0, 1350}, {5, 0, 2250}, {1, 0, 11850}, {0, 777, 777}};
  for (const Cas& c : cas) {
    // The step is the shared width divided by the stages, less 150: 12000 / 8 - 150 = 1350 and
    // 12000 / 5 - 150 = 2250. With no stage the previous step, 777, comes back.
    const EtapesVente::Disposition d = EtapesVente::Disposer(12600, 600, c.nbEtapes, c.pasPrecedent);
    EXPECT_EQ(d.pas, c.pas) << c.nbEtapes;
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(d.visible[i], i < c.nbEtapes) << c.nbEtapes << " " << i;
      if (!d.visible[i]) continue;
      // For five stages, bar 1 starts at 600 + 2250 = 2850, is 2100 wide and has its box at 2950.
      EXPECT_EQ(d.gauche[i], 600 + i * c.pas);
      EXPECT_EQ(d.largeur[i], c.pas - 150);
      EXPECT_EQ(d.gaucheCase[i], d.gauche[i] + 100);
    }
  }
  // Eight stages: eight equal steps, the last bar ending 150 twips before its step's end.
  const EtapesVente::Disposition huit = EtapesVente::Disposer(12600, 600, 8, 0);
  EXPECT_EQ(huit.gauche[7] + huit.pas, 600 + 8 * huit.pas);
}

TEST_F(EtapesVenteTest, HauteurEtDateDesListesALOuverture) {
  // Up to 5000 the last argument is returned. Above it the result is the first argument less 1100
  // here, so 5000 gives 7000 while 5001 gives 3901.
  EXPECT_EQ(EtapesVente::HauteurFenetre(5000, 400, 300, 7000), 7000);
  EXPECT_EQ(EtapesVente::HauteurFenetre(4000, 400, 300, 7000), 7000);
  EXPECT_EQ(EtapesVente::HauteurFenetre(5001, 400, 300, 7000), 3901);
  EXPECT_EQ(EtapesVente::HauteurFenetre(12000, 400, 300, 7000), 10900);
  struct Cas {
    QDate jour;
    const char* attendu;
  };
  // The three results agree with going back 90 days and taking the first of that month: 30/05/2024
  // leads to 01/03/2024, where three calendar months would end in February.
  const Cas cas[] = {{QDate(2026, 12, 17), "01/09/2026"}, {QDate(2026, 3, 1), "01/12/2025"}, {QDate(2024, 5, 30), "01/03/2024"}};
  for (const Cas& c : cas) EXPECT_EQ(EtapesVente::DateDebutListes(c.jour), QString::fromLatin1(c.attendu));
}

TEST_F(EtapesVenteTest, LePanneauNOuvreQuUneFoisParEtapeAtteinte) {
  struct Cas {
    const char* numItemEvt;
    int index;
    int survolee;
    bool ouvre;
  };
  // The panel opens for a number above zero on a stage other than the one already hovered. A
  // survolee of -1 means none, and the leading blank of " 7" does no harm.
  const Cas cas[] = {{"0", 2, -1, false}, {"", 2, -1, false}, {"12", 2, -1, true}, {"12", 2, 2, false},
                     {"12", 3, 2, true},  {"-4", 1, -1, false}, {" 7", 0, -1, true}};
  for (const Cas& c : cas)
    EXPECT_EQ(EtapesVente::OuvrirPanneau(QString::fromLatin1(c.numItemEvt), c.index, c.survolee), c.ouvre)
        << c.numItemEvt << " " << c.index;

  // A pointer moving over the same label: the first move opens, the others do nothing.
  int survolee = -1, ouvertures = 0;
  for (int mouvement = 0; mouvement < 50; ++mouvement)
    if (EtapesVente::OuvrirPanneau(QStringLiteral("12"), 4, survolee)) {
      ++ouvertures;
      // OuvrirPanneau does not record the open stage, so the caller must; without this line each
      // of the 50 moves would open the panel.
      survolee = 4;
    }
  EXPECT_EQ(ouvertures, 1);
}

TEST_F(EtapesVenteTest, PositionDuPanneauEtDeSonImage) {
  // Window 12000 wide, panel 4000: a label at 9000 pushes it to end 200 before the edge.
  EXPECT_EQ(EtapesVente::GauchePanneau(9000, 4000, 12000), 7800);
  // 8000 + 4000 ends exactly on the edge and stays. The margin of 200 comes in once the panel
  // would pass the edge, as 9000 does: 12000 - 4000 - 200 = 7800.
  EXPECT_EQ(EtapesVente::GauchePanneau(8000, 4000, 12000), 8000);
  EXPECT_EQ(EtapesVente::GauchePanneau(600, 4000, 12000), 600);
  // The image follows the label inside the panel, 300 further on: 9000 - 7800 + 300 = 1500.
  EXPECT_EQ(EtapesVente::GaucheImage(9000, 7800), 1500);
  EXPECT_EQ(EtapesVente::GaucheImage(600, 600), 300);
}

TEST_F(EtapesVenteTest, LePanneauLitLEvenementDeLEtape) {
  // The user's apostrophe must reach the date line unchanged. Of the text, the first line and its
  // line end are kept; the blank lines, the "De :" line and what follows are dropped.
  const qint64 num = AjouterLigne(3, QStringLiteral("2026-12-10 14:30:00"), QStringLiteral("2026-12-10 14:30:00"),
                                  QStringLiteral("o'brien"),
                                  QStringLiteral("Appel vers le client\r\n\r\n\r\nDe : « Émile »\r\nreste"));
  const auto detail = EtapesVente::LireDetail(*base, QString::number(num));
  ASSERT_TRUE(detail.has_value());
  EXPECT_EQ(detail->date, QStringLiteral("Le jeudi 10 décembre 2026 par o'brien\r\n\r\n"));
  EXPECT_EQ(detail->texte, QStringLiteral("Appel vers le client\r\n"));
  // No such event, or a text that is not a number: nothing to show.
  EXPECT_FALSE(EtapesVente::LireDetail(*base, QString::number(num + 1)).has_value());
  EXPECT_FALSE(EtapesVente::LireDetail(*base, QStringLiteral("abc")).has_value());
}

}  // namespace

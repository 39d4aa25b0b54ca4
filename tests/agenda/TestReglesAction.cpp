// The editor's rules without a window: the text shown for a stored Detail,
// the duration prefix, the commands offered and the highlight fade.

#include "agenda/ReglesAction.h"

#include <gtest/gtest.h>

using namespace ReglesAction;

TEST(ReglesAction, LeDetailAfficheSansSonLienOutlook) {
  struct Cas {
    QString detail, texte, lien;
  } cas[] = {
      {QStringLiteral("Appeler Dupont (OTL00AB12)   "), QStringLiteral("Appeler Dupont "), QStringLiteral("(OTL00AB12)")},
      {QStringLiteral("Appeler Dupont (OTL00AB12"), QStringLiteral("Appeler Dupont "), QString()},
      {QStringLiteral("  Devis \"urgent\"  "), QStringLiteral("Devis  urgent "), QString()},
      // The save writes the text, a line break, then the tag: the break goes
      // with the tag, so that saving again does not add one more.
      {QStringLiteral("Réunion\r\n(OTL7)"), QStringLiteral("Réunion"), QStringLiteral("(OTL7)")},
      {QStringLiteral("Réunion\r\n"), QStringLiteral("Réunion"), QString()},
      {QStringLiteral("Ligne 1\r\nLigne 2"), QStringLiteral("Ligne 1\r\nLigne 2"), QString()},
      {QString(), QString(), QString()},
  };
  for (const Cas& c : cas) {
    const TexteAffiche affiche = DepuisDetail(c.detail);
    EXPECT_EQ(affiche.texte, c.texte) << qPrintable(c.detail);
    EXPECT_EQ(affiche.lienOutlook, c.lien) << qPrintable(c.detail);
  }
  // One save ("text" + CR LF + empty tag) shown again gives the same text.
  const QString une = DepuisDetail(QStringLiteral("Réunion client")).texte + QStringLiteral("\r\n");
  EXPECT_EQ(DepuisDetail(une).texte, QStringLiteral("Réunion client"));
}

TEST(ReglesAction, LaDureeSEcritEnTeteDuTexte) {
  const QString premier = AvecDuree(QStringLiteral("réunion client"), QStringLiteral("30 mn"));
  EXPECT_EQ(premier, QStringLiteral("Pendant 30 mn, réunion client"));
  EXPECT_EQ(AvecDuree(premier, QStringLiteral("1h30")), QStringLiteral("Pendant 1h30, réunion client"));
  // A text that only mentions "Pendant" and has a comma keeps all it says.
  EXPECT_EQ(AvecDuree(QStringLiteral("Pendant la visite, montrer le devis"), QStringLiteral("1 h")),
            QStringLiteral("Pendant 1 h, Pendant la visite, montrer le devis"));
  EXPECT_EQ(AvecDuree(QStringLiteral("Voir Dupont, Durand"), QStringLiteral("2h")), QStringLiteral("Pendant 2h, Voir Dupont, Durand"));
  EXPECT_EQ(AvecDuree(QString(), QStringLiteral("1 jour")), QStringLiteral("Pendant 1 jour, "));
}

TEST(ReglesAction, MarquerEtEnvoyerPourUneActionEnregistreeNonFaite) {
  struct Cas {
    qint64 num;
    bool information;
    const char* texte;
    bool offert;
  } cas[] = {
      {12, false, "Rappeler", true},
      {12, true, "Rappeler", false},
      {12, false, "Rappeler\r\nTâche exécutée le 01/03/2026 par marc", false},
      {0, false, "Rappeler", false},
      {-1, false, "Rappeler", false},
  };
  for (const Cas& c : cas) {
    const Commandes commandes = CommandesVisibles(c.num, c.information, QString::fromUtf8(c.texte));
    EXPECT_EQ(commandes.marquer, c.offert) << c.num << c.texte;
    EXPECT_EQ(commandes.email, c.offert) << c.num << c.texte;
  }
}

TEST(ReglesAction, UnChampPeintRedevientBlancEnSixTics) {
  Surbrillance fondu;
  fondu.Peindre(QStringLiteral("JourJ"));
  EXPECT_EQ(fondu.Couleur(QStringLiteral("JourJ")), QColor(255, 153, 17));
  const QColor attendues[] = {QColor(255, 153, 51),  QColor(255, 170, 85),  QColor(255, 187, 153),
                              QColor(255, 221, 187), QColor(255, 238, 221), QColor(255, 255, 255)};
  for (int tic = 0; tic < 6; ++tic) {
    if (tic == 2) fondu.Peindre(QStringLiteral("Heure"));
    const auto changes = fondu.Tic();
    EXPECT_EQ(fondu.Couleur(QStringLiteral("JourJ")), attendues[tic]) << tic;
    EXPECT_TRUE(std::any_of(changes.begin(), changes.end(), [&](const auto& c) { return c.first == u"JourJ"; }));
  }
  EXPECT_FALSE(fondu.EstPeint(QStringLiteral("JourJ")));
  EXPECT_EQ(fondu.Couleur(QStringLiteral("Heure")), QColor(255, 221, 187)) << "painted before the third tick, four steps on";
  fondu.Tic();
  EXPECT_EQ(fondu.Couleur(QStringLiteral("Heure")), QColor(255, 238, 221));
  fondu.Tic();
  EXPECT_EQ(fondu.Couleur(QStringLiteral("Heure")), Surbrillance::Blanc());
  EXPECT_TRUE(fondu.Tic().isEmpty());
}

TEST(ReglesAction, DeuxVirgulesDonnentUnTypeVide) {
  EXPECT_EQ(TypesActions(QStringLiteral("Appel,,Devis")), QStringList({QStringLiteral("Appel"), QString(), QStringLiteral("Devis")}));
  EXPECT_EQ(Durees().size(), 13);
  EXPECT_EQ(Durees().last(), QStringLiteral("1 jour"));
}

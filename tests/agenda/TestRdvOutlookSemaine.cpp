// The desktop calendar's appointments drawn over the week view, offscreen on
// a real journal: the in-memory Outlook, radicale's CalDAV calendar, and no
// Outlook at all.

#include "../platform/PairRadicale.h"
#include "JournalTest.h"
#include "TemoinOutlook.h"
#include "agenda/FormNewCal.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RdvOutlookSemaineTest : public JournalTest {
 protected:
  RdvOutlookSemaineTest() : JournalTest(QStringLiteral("martin")) {}
  void SetUp() override {
    JournalTest::SetUp();
    Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
    repondeur = RepondeurScripte::Installer();
  }
  void TearDown() override {
    DefinirRepondeur(nullptr);
    Fenetres::Reinitialiser();
    JournalTest::TearDown();
  }
  static Outlook::RendezVous RendezVous(const QDateTime& debut, int duree, const QString& sujet) {
    Outlook::RendezVous r;
    r.debut = debut;
    r.duree = duree;
    r.sujet = sujet;
    return r;
  }
  // The boxes of the appointments: their texts.
  static QStringList BoitesOutlook(const FormNewCal& ecran) {
    QStringList textes;
    for (const Calendrier::Boite& b : ecran.Boites())
      if (b.data == -1) textes << b.texte;
    return textes;
  }

  std::shared_ptr<RepondeurScripte> repondeur;
};

TEST_F(RdvOutlookSemaineTest, LesRendezVousDeLaSemaineSontDessinesSurLesCasesLibres) {
  TemoinOutlook::Installe outlook;
  outlook.outlook->AjouterRendezVous(RendezVous(QDateTime(QDate(2026, 3, 12), QTime(14, 0)), 45,
                                                QStringLiteral("Visite « chantier »; l'Église")));
  // Taken by an event of the journal: not shown.
  outlook.outlook->AjouterRendezVous(RendezVous(QDateTime(QDate(2026, 3, 12), QTime(9, 0)), 30, QStringLiteral("Caché")));
  // Another week: not shown.
  outlook.outlook->AjouterRendezVous(RendezVous(QDateTime(QDate(2026, 3, 16), QTime(9, 0)), 30, QStringLiteral("Plus tard")));
  AjouterLigne(0, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("2026-02-01 09:00:00"), QStringLiteral("martin"),
               QStringLiteral("Appeler M. Durand"));
  FormNewCal ecran;
  const QStringList boites = BoitesOutlook(ecran);
  ASSERT_EQ(boites.size(), 1);
  EXPECT_TRUE(boites.first().startsWith(QStringLiteral("[Outlook] Visite « chantier », l'Église - "))) << qPrintable(boites.first());
  EXPECT_EQ(ecran.Boites().size(), 2);
  EXPECT_TRUE(repondeur->Questions().isEmpty());
}

TEST_F(RdvOutlookSemaineTest, SansOutlookRienNEstDessineNiDit) {
  AjouterLigne(0, QStringLiteral("2026-03-12 09:00:00"), QStringLiteral("2026-02-01 09:00:00"), QStringLiteral("martin"),
               QStringLiteral("Appeler M. Durand"));
  FormNewCal ecran;
  EXPECT_TRUE(BoitesOutlook(ecran).isEmpty());
  EXPECT_EQ(ecran.Boites().size(), 1);
  EXPECT_TRUE(repondeur->Questions().isEmpty());
}

TEST_F(RdvOutlookSemaineTest, LesRendezVousDuServeurDAgenda) {
  QTemporaryDir dossier;
  PairRadicale radicale(dossier.filePath(QStringLiteral("radicale")));
  ASSERT_TRUE(radicale.Pret()) << qPrintable(radicale.Erreur());
  auto dav = std::make_shared<Outlook::OutlookDav>(radicale.NouveauCompte());
  ASSERT_TRUE(dav->CreerRendezVous(RendezVous(QDateTime(QDate(2026, 3, 13), QTime(11, 15)), 60, QStringLiteral("Salon de l'Habitat")))
                  .EstValeur());
  Outlook::DefinirPasserelleOutlook(dav);
  {
    FormNewCal ecran;
    const QStringList boites = BoitesOutlook(ecran);
    ASSERT_EQ(boites.size(), 1);
    EXPECT_TRUE(boites.first().startsWith(QStringLiteral("[Outlook] Salon de l'Habitat"))) << qPrintable(boites.first());
  }
  Outlook::DefinirPasserelleOutlook(nullptr);
}

}  // namespace

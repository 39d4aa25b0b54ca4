// The refreshes that views ask for after a change: once per command, in the
// order of their ranks, never one inside another.

#include "EnvironnementTest.h"
#include "core/Rafraichissement.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class RafraichissementTest : public EnvironnementTest {
 protected:
  // Lets the event loop turn, as it does after a command.
  static void FinDeCommande() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
};

TEST_F(RafraichissementTest, UnParCommandeDansLOrdreDesRangs) {
  QStringList faits;
  Rafraichissement calendrier(RangVue::Calendrier, [&] { faits << QStringLiteral("calendrier"); });
  Rafraichissement suivi(RangVue::Suivi, [&] { faits << QStringLiteral("suivi"); });
  Rafraichissement agenda(RangVue::Agenda, [&] { faits << QStringLiteral("agenda"); });
  // Three writes in one command, each asking every view that shows them.
  for (int ecriture = 0; ecriture < 3; ++ecriture) {
    calendrier.Demander();
    agenda.Demander();
    suivi.Demander();
  }
  EXPECT_TRUE(faits.isEmpty()) << "nothing is redrawn while the command runs";
  FinDeCommande();
  EXPECT_EQ(faits, (QStringList{QStringLiteral("suivi"), QStringLiteral("agenda"), QStringLiteral("calendrier")}));
  FinDeCommande();
  EXPECT_EQ(faits.size(), 3);
}

TEST_F(RafraichissementTest, UneDemandePendantUnRafraichissementLeSuitSansLeReentrer) {
  int profondeur = 0, maximum = 0, suivis = 0, agendas = 0;
  Rafraichissement* agenda = nullptr;
  Rafraichissement suivi(RangVue::Suivi, [&] {
    maximum = std::max(maximum, ++profondeur);
    ++suivis;
    // A refresh that writes again and lets events pass: the views asked for
    // run after it.
    if (suivis == 1) {
      suivi.Demander();
      agenda->Demander();
      QCoreApplication::processEvents();
      Rafraichissement::Executer();
    }
    --profondeur;
  });
  Rafraichissement vueAgenda(RangVue::Agenda, [&] {
    maximum = std::max(maximum, ++profondeur);
    ++agendas;
    --profondeur;
  });
  agenda = &vueAgenda;
  suivi.Demander();
  FinDeCommande();
  EXPECT_EQ(suivis, 2);
  EXPECT_EQ(agendas, 1);
  EXPECT_EQ(maximum, 1) << "never one refresh inside another";
}

TEST_F(RafraichissementTest, UneVueDetruiteAvantLaFinNestPasAppelee) {
  int faits = 0;
  auto vue = std::make_unique<Rafraichissement>(RangVue::Arbre, [&] { ++faits; });
  vue->Demander();
  vue.reset();
  FinDeCommande();
  EXPECT_EQ(faits, 0);
  // Executer runs what is asked for at once, for a command that needs the
  // views current before it goes on.
  Rafraichissement autre(RangVue::Fiche, [&] { ++faits; });
  autre.Demander();
  Rafraichissement::Executer();
  EXPECT_EQ(faits, 1);
  EXPECT_FALSE(autre.EstDemande());
}

}  // namespace

// Which pages of the settings dialog a user may open, by the rights flags
// of Principale::Droits.

#include "EnvironnementTest.h"
#include "core/Principale.h"
#include "settings/DroitsPages.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using DroitsPages::Acces;

// Fourteen flags, each refused when its index is in the list.
QString Droits(std::initializer_list<int> refuses) {
  QString texte;
  // Each flag is followed by its semicolon, the last one too: Droits({11}) gives eleven times
  // "1;", then "0;", then "1;1;".
  for (int i = 0; i < NombreDroits; ++i)
    texte += std::find(refuses.begin(), refuses.end(), i) != refuses.end() ? QStringLiteral("0;") : QStringLiteral("1;");
  return texte;
}

// Adds nothing to its base: the tests act by setting the globals of Principale, which DroitsPages
// reads at each call, so the value must be in place before the question is asked.
class DroitsPagesTest : public EnvironnementTest {};

TEST_F(DroitsPagesTest, UnNonAdministrateurVoitSesPagesEnGrisEtLesAutresOuvertes) {
  // Index 11 is the administrator's flag; the other thirteen are granted.
  Principale::Droits = Droits({11});
  for (int page = 0; page < DroitsPages::NombrePages; ++page) {
    // The loop covers the whole range of pages, so one greyed by mistake fails as surely as one
    // left open.
    const bool grise = page == 0 || page == 3 || page == 5 || page == 7 || page == 14 || page == 15 || page == 16 ||
                       page == 19 || page == 20 || page == 21;
    EXPECT_EQ(DroitsPages::LibelleGrise(page), grise) << page;
    // The two functions must agree: a label is drawn grey exactly when access by that label is
    // Grisee.
    EXPECT_EQ(DroitsPages::AccesParLibelle(page) == Acces::Grisee, grise) << page;
  }
  // The user's own mail account and the database page stay open.
  EXPECT_EQ(DroitsPages::AccesParAppel(4), Acces::Ouverte);
  EXPECT_EQ(DroitsPages::AccesParAppel(8), Acces::Ouverte);
}

TEST_F(DroitsPagesTest, ChaquePageGardeeSuitSonDroit) {
  // Access by label and by call can differ: without flag 11, page 16 has a grey label but is
  // refused to a call, while 19 and 21 are Grisee both ways. Page 12 follows flag 12 and ignores
  // 11; page 13 follows flag 9 and ignores 11 and 12. Page 1 stays open with no right at all.
  const struct {
    std::initializer_list<int> refuses;
    int page;
    Acces parLibelle;
    Acces parAppel;
  } cas[] = {
      {{}, 16, Acces::Ouverte, Acces::Ouverte},
      {{11}, 16, Acces::Grisee, Acces::Refusee},
      {{11}, 19, Acces::Grisee, Acces::Grisee},
      {{11}, 21, Acces::Grisee, Acces::Grisee},
      {{11}, 12, Acces::Ouverte, Acces::Ouverte},
      {{12}, 12, Acces::Refusee, Acces::Refusee},
      {{9}, 13, Acces::Grisee, Acces::Grisee},
      {{11, 12}, 13, Acces::Ouverte, Acces::Ouverte},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 1, Acces::Ouverte, Acces::Ouverte},
  };
  for (const auto& c : cas) {
    Principale::Droits = Droits(c.refuses);
    EXPECT_EQ(DroitsPages::AccesParLibelle(c.page), c.parLibelle) << Principale::Droits.toStdString() << " " << c.page;
    EXPECT_EQ(DroitsPages::AccesParAppel(c.page), c.parAppel) << Principale::Droits.toStdString() << " " << c.page;
  }
}

TEST_F(DroitsPagesTest, UnDroitVideOuAbsentCompteCommeAccorde) {
  // Three ways for flag 11 to be missing: no text at all, an empty field after eleven flags, and a
  // list that stops after ten.
  for (const char* droits : {"", "1;1;1;1;1;1;1;1;1;1;1;;", "1;1;1;1;1;1;1;1;1;1;"}) {
    Principale::Droits = QString::fromLatin1(droits);
    EXPECT_FALSE(DroitsPages::LibelleGrise(16)) << droits;
    EXPECT_EQ(DroitsPages::AccesParAppel(16), Acces::Ouverte) << droits;
  }
}

TEST_F(DroitsPagesTest, NoEmailsDesactiveLAnalyseDesEmails) {
  // Points at a folder without the marker file, so the first check sees the page open.
  Principale::CheminInitial = Dossier(QStringLiteral("installation"));
  EXPECT_EQ(DroitsPages::AccesParAppel(10), Acces::Ouverte);
  QFile marque(Principale::CheminInitial + QStringLiteral("/NoEmails.txt"));
  ASSERT_TRUE(marque.open(QIODevice::WriteOnly));
  // Nothing is written: the mere presence of the file counts. The answer changes within the same
  // test, so it must not be remembered from the first call.
  marque.close();
  EXPECT_EQ(DroitsPages::AccesParAppel(10), Acces::Desactivee);
  EXPECT_EQ(DroitsPages::AccesParLibelle(10), Acces::Desactivee);
  // The neighbouring page stays open, so the marker does not close more than page 10 here.
  EXPECT_EQ(DroitsPages::AccesParAppel(9), Acces::Ouverte);
}

}  // namespace

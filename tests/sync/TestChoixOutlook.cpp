// The Outlook of the process follows the personal settings.

#include "EnvironnementTest.h"
#include "core/Principale.h"
#include "platform/outlook/OutlookDav.h"
#include "sync/ChoixOutlook.h"

#include <gtest/gtest.h>

namespace {

using ChoixOutlookTest = EnvironnementTest;

// Three installations follow one another in the same process, so the last one also shows that a
// DAV gateway already in place is given up again.
TEST_F(ChoixOutlookTest, AbsentParDefautLeServeurDavQuandLesReglagesLeNomment) {
  InstallerOutlookDesReglages();
  EXPECT_NE(dynamic_cast<Outlook::OutlookAbsent*>(&Outlook::PasserelleOutlookCourante()), nullptr);
  Principale::Perso.DefinirTexte(QStringLiteral("OutlookServeur"), QStringLiteral("dav"));
  Principale::Perso.DefinirTexte(QStringLiteral("OutlookDavAgenda"), QStringLiteral("https://dav.exemple.fr/marc/agenda"));
  Principale::Perso.DefinirTexte(QStringLiteral("OutlookDavCarnets"), QStringLiteral("https://dav.exemple.fr/marc/"));
  Principale::Perso.DefinirTexte(QStringLiteral("OutlookDavUtilisateur"), QStringLiteral("marc"));
  InstallerOutlookDesReglages();
  auto* dav = dynamic_cast<Outlook::OutlookDav*>(&Outlook::PasserelleOutlookCourante());
  // Stops the test here, as the next lines go through the pointer.
  ASSERT_NE(dav, nullptr);
  // The calendar address was entered without its final slash and comes back with one. Without it,
  // resolving a relative name against the address would replace "agenda" instead of going below
  // it.
  EXPECT_EQ(dav->Reglages().agenda.toString(), QStringLiteral("https://dav.exemple.fr/marc/agenda/"));
  EXPECT_EQ(dav->Reglages().utilisateur, QStringLiteral("marc"));
  Principale::Perso.DefinirTexte(QStringLiteral("OutlookServeur"), QStringLiteral("absent"));
  InstallerOutlookDesReglages();
  EXPECT_NE(dynamic_cast<Outlook::OutlookAbsent*>(&Outlook::PasserelleOutlookCourante()), nullptr);
}

}  // namespace

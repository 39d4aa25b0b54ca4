// The operations on the editing page, over a host that plays the page.

#include "EnvironnementTest.h"
#include "JournalErreurs.h"
#include "FauxHoteEditeurHtml.h"
#include "core/HoteEditeurHtml.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Runs the EditeurHtml functions on a fake host whose fields describe the page: its address,
// whether it is ready, its content and the names it lacks. A test sets those fields, makes the
// call, then reads the answer, the content and the error log. A page that fails shows in the log,
// not in a question to the user.
class HoteEditeurHtmlTest : public EnvironnementTest {
 protected:
  QString Erreurs() { return JournalErreurs(); }
  FauxHoteEditeurHtml hote;
};

TEST_F(HoteEditeurHtmlTest, CkSetHtmlPendantUnChargement) {
  // Neither page is ready, so the address alone decides: EDITOR.HTML is tried whatever its letter
  // case, another page is left alone.
  const struct {
    QString adresse;
    bool tente;
  } cas[] = {{QStringLiteral("file:///Programme/EDITOR.HTML"), true}, {QStringLiteral("file:///tmp/autre.html"), false}};
  for (const auto& c : cas) {
    hote.pret = false;
    hote.adresse = c.adresse;
    // The log is shared by both cases, so the count is compared with the one before the call.
    const qsizetype avant = Erreurs().count(QStringLiteral("FromModele.CkSetHtml"));
    EditeurHtml::CkSetHtml(hote, QStringLiteral("<p>x</p>"));
    // Attempted: the page is not there yet, the element write fails and is logged.
    EXPECT_EQ(Erreurs().count(QStringLiteral("FromModele.CkSetHtml")) - avant, c.tente ? 1 : 0) << c.adresse.toStdString();
  }
}

TEST_F(HoteEditeurHtmlTest, SansGetXhtmlLaReponseEstVideEtNoteeUneFois) {
  hote.absentes.insert(QStringLiteral("GetXHTML()"));
  EXPECT_EQ(EditeurHtml::CkGetHtml(hote), QString());
  EXPECT_EQ(Erreurs().count(QStringLiteral("Error in FromModele.CkGetHtml")), 1);
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(HoteEditeurHtmlTest, SansSetHtmlLaPageGardeSonContenu) {
  hote.document = QStringLiteral("<p>garde</p>");
  hote.absentes.insert(QStringLiteral("SetHTML()"));
  EditeurHtml::CkSetHtml(hote, QStringLiteral("<p>nouveau</p>"));
  EXPECT_EQ(hote.document, QStringLiteral("<p>garde</p>"));
  EXPECT_TRUE(Erreurs().contains(QStringLiteral("FromModele.CkSetHtml")));
}

// Tags are dropped and entities decoded, so &lt;SARL&gt; comes back as <SARL>.
TEST_F(HoteEditeurHtmlTest, LeTexteDeLaPageEstDecode) {
  hote.document = QStringLiteral("<p>Dupont &amp; fils &lt;SARL&gt;</p>");
  EXPECT_EQ(EditeurHtml::CkGetPlainText(hote), QStringLiteral("Dupont & fils <SARL>"));
}

}  // namespace

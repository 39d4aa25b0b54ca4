// The program's editing page in a real web view: every function of its
// contract, driven through the synchronous host.

#include "EnvironnementTest.h"
#include "JournalErreurs.h"
#include "core/Principale.h"
#include "templates/FormNewModeles.h"
#include "core/HoteEditeurHtml.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "templates/ModelesManager.h"
#include "core/PagesModeles.h"

#include <QDir>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Loads pages in a real web engine and checks what goes in through EditeurHtml against what comes
// out. The first tests drive a bare HoteEditeurHtmlWeb, the later ones the host inside a
// FormNewModeles window. In both cases navigation is asynchronous, so AttendrePage has to succeed
// before any function of the page is called. This constant is the limit given to each of those
// waits.
constexpr int kAttentePage = 30000;

class HoteEditeurHtmlWebTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    // The engine is prepared before the first view is built.
    PreparerMoteurWeb();
    parent = std::make_unique<QWidget>();
    hote = new HoteEditeurHtmlWeb(parent.get());
  }
  void TearDown() override {
    // The host is a child of this widget and is deleted with it, so hote must not be deleted
    // separately or used afterwards.
    parent.reset();
    EnvironnementTest::TearDown();
  }
  void OuvrirEditeur() {
    const QString page = PagesModeles::Chemin(QStringLiteral("editor.html"));
    ASSERT_FALSE(page.isEmpty());
    hote->Naviguer(QUrl::fromLocalFile(page));
    // Naviguer only starts the load. A failure here leaves the helper but not the calling test,
    // whose later checks then fail in turn.
    ASSERT_TRUE(hote->AttendrePage(kAttentePage));
  }
  QString Erreurs() { return JournalErreurs(); }

  std::unique_ptr<QWidget> parent;
  HoteEditeurHtmlWeb* hote = nullptr;
};

TEST_F(HoteEditeurHtmlWebTest, SetHtmlPuisGetXhtml) {
  OuvrirEditeur();
  const QString textes[] = {
      EditeurHtml::PageVide,
      QStringLiteral("<html><head><title></title></head><body><p>Lettre d'été &amp; « bienvenue » #nom#</p>"
                     "<p><b>Cher</b> client,</p></body></html>")};
  // Each text must come back character for character, with &amp; still escaped and accents and « »
  // left as they are. The second text also shows that a write replaces the former content.
  for (const QString& html : textes) {
    EditeurHtml::CkSetHtml(*hote, html);
    EXPECT_EQ(EditeurHtml::CkGetHtml(*hote), html);
  }
  EXPECT_TRUE(Erreurs().isEmpty()) << Erreurs().toStdString();
}

// The script element, the event attributes and the javascript: address are removed, the last one
// in spite of its leading blank. What surrounds them stays: the link keeps its text and the
// picture its source.
TEST_F(HoteEditeurHtmlWebTest, LeScriptDUnModeleNEntrePasDansLaPage) {
  OuvrirEditeur();
  EditeurHtml::CkSetHtml(*hote, QStringLiteral("<html><body><p onclick=\"alert(1)\">a</p><script>document.title='x'</script>"
                                               "<img src=\"x.png\" onerror=\"document.title='y'\">"
                                               "<a href=\" javascript:alert(2)\">lien</a></body></html>"));
  // Lower case lets one search for "script" cover the element and a javascript: address in any
  // spelling.
  const QString html = EditeurHtml::CkGetHtml(*hote).toLower();
  EXPECT_FALSE(html.contains(QStringLiteral("script"))) << html.toStdString();
  EXPECT_FALSE(html.contains(QStringLiteral("onclick")));
  EXPECT_FALSE(html.contains(QStringLiteral("onerror")));
  EXPECT_TRUE(html.contains(QStringLiteral("<a>lien</a>"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"x.png\">")));
}

TEST_F(HoteEditeurHtmlWebTest, GetText) {
  OuvrirEditeur();
  EditeurHtml::CkSetHtml(*hote, QStringLiteral("<html><body><p>Bonjour <b>Anne</b> &amp; Cie &lt;3</p></body></html>"));
  EXPECT_EQ(EditeurHtml::CkGetPlainText(*hote), QStringLiteral("Bonjour Anne & Cie <3"));
}

TEST_F(HoteEditeurHtmlWebTest, InsertVarEtInsertImage) {
  OuvrirEditeur();
  EditeurHtml::CkSetHtml(*hote, QStringLiteral("<html><body><p>Bonjour </p></body></html>"));
  ASSERT_TRUE(EditeurHtml::InsererVariable(*hote, QStringLiteral("#prenom# ")));
  ASSERT_TRUE(EditeurHtml::InsererImage(*hote, QStringLiteral("/tmp/photo d'été & co.png")));
  const QString html = EditeurHtml::CkGetHtml(*hote);
  // The two insertions follow each other. The blank that ends the variable comes back as &nbsp;,
  // and the & of the path is escaped in the attribute.
  EXPECT_TRUE(html.contains(QStringLiteral("#prenom#&nbsp;<img src=\"/tmp/photo d'été &amp; co.png\">"))) << html.toStdString();
  // A token that looks like markup goes in as text.
  ASSERT_TRUE(EditeurHtml::InsererVariable(*hote, QStringLiteral("<b>#x#</b>")));
  EXPECT_TRUE(EditeurHtml::CkGetHtml(*hote).contains(QStringLiteral("&lt;b&gt;#x#&lt;/b&gt;")));
}

// The page loads normally but has none of the functions that EditeurHtml calls. Reading gives an
// empty string, and both reading and writing leave a log record.
TEST_F(HoteEditeurHtmlWebTest, UnePageSansLeContratRepondVide) {
  const QString page = Dossier(QStringLiteral("pages")) + QStringLiteral("/autre.html");
  QFile fichier(page);
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.write("<html><body><p>autre</p></body></html>");
  // Closing writes the buffered bytes out before the view reads the file.
  fichier.close();
  hote->Naviguer(QUrl::fromLocalFile(page));
  ASSERT_TRUE(hote->AttendrePage(kAttentePage));
  EXPECT_EQ(EditeurHtml::CkGetHtml(*hote), QString());
  EXPECT_TRUE(Erreurs().contains(QStringLiteral("FromModele.CkGetHtml")));
  EditeurHtml::CkSetHtml(*hote, QStringLiteral("<p>x</p>"));
  EXPECT_TRUE(Erreurs().contains(QStringLiteral("FromModele.CkSetHtml")));
}

TEST_F(HoteEditeurHtmlWebTest, LaFenetreMontreLeModeleChoisi) {
  ASSERT_TRUE(NouvelleBase());
  ASSERT_TRUE(SaveModele(QStringLiteral("Relance"), 0, QStringLiteral("Votre devis"),
                         QStringLiteral("<html><head><title></title></head><body><p>Relance d'été</p></body></html>")));
  FormNewModeles fenetre;
  fenetre.show();
  // The window builds its own web host. A cast to a reference throws if the host is of another
  // type, which fails the test.
  auto& web = dynamic_cast<HoteEditeurHtmlWeb&>(fenetre.Hote());
  ASSERT_TRUE(web.AttendrePage(kAttentePage));
  EXPECT_EQ(fenetre.CkGetHtml(), EditeurHtml::PageVide);
  auto* arbre = fenetre.findChild<QTreeWidget*>(QStringLiteral("ListeModeles"));
  // The click is emitted by hand on the first template of the first group, the database holding
  // only the one saved above.
  Q_EMIT arbre->itemClicked(arbre->topLevelItem(0)->child(0), 0);
  EXPECT_EQ(fenetre.CkGetHtml(), QStringLiteral("<html><head><title></title></head><body><p>Relance d'été</p></body></html>"));
}

// The keys typed after a variable double-clicked in the list go into the
// page, after the variable.
TEST_F(HoteEditeurHtmlWebTest, ApresUneVariableLaSaisieVaDansLaPage) {
  ASSERT_TRUE(NouvelleBase());
  FormNewModeles fenetre;
  fenetre.show();
  fenetre.activateWindow();
  // Without an active window there is no focus widget, and the keys below would have nowhere to
  // go.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
  auto& web = dynamic_cast<HoteEditeurHtmlWeb&>(fenetre.Hote());
  ASSERT_TRUE(web.AttendrePage(kAttentePage));
  fenetre.CkSetHtml(QStringLiteral("<html><head><title></title></head><body><p>Chère </p></body></html>"));
  auto* liste = fenetre.findChild<QListWidget*>(QStringLiteral("ListeVariables"));
  QListWidgetItem* prenom = nullptr;
  for (int i = 0; i < liste->count() && !prenom; ++i)
    if (liste->item(i)->text().contains(QStringLiteral("#prenom#"))) prenom = liste->item(i);
  ASSERT_NE(prenom, nullptr);
  // The item must be inside the visible part of the list, or its rectangle would lie outside the
  // viewport and the clicks would miss it.
  liste->scrollToItem(prenom);
  const QPoint point = liste->visualItemRect(prenom).center();
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, point);
  QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, point);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_NE(QApplication::focusWidget(), liste) << "the keys would go to the list";
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Zoe"));
  QString html;
  // The web engine handles keys in its own time, so the page is read again every 100 ms, up to 50
  // times or about 5 s.
  for (int essai = 0; essai < 50; ++essai) {
    html = fenetre.CkGetHtml();
    if (html.contains(QStringLiteral("Zoe"))) break;
    QTest::qWait(100);
  }
  // The blank after the variable stays between it and the word typed.
  EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("#prenom#(&nbsp;| )Zoe")))) << html.toStdString();
}

// The match is on the beginning of a tag: <INPUT and <option count, and so does <formulaire>,
// which starts like <form. The word formulaire in plain text has no bracket before it and does not
// count, nor does a textarea alone.
TEST(EditeurHtml, ContientFormulaire) {
  const struct {
    QString html;
    bool formulaire;
  } cas[] = {{QString(), false},
             {QStringLiteral("<p>Nom : <INPUT type=text></p>"), true},
             {QStringLiteral("<p>Votre formulaire</p>"), false},
             {QStringLiteral("<option>a</option>"), true},
             {QStringLiteral("<textarea></textarea>"), false},
             {QStringLiteral("<formulaire>"), true}};
  for (const auto& c : cas) EXPECT_EQ(EditeurHtml::ContientFormulaire(c.html), c.formulaire) << c.html.toStdString();
}

}  // namespace

/*
 * Checks the program's message box from the outside: which buttons, pictures and size it takes
 * from a style number and a text, and which answer goes back to the caller. Asking blocks until
 * the box closes, so the tests queue a zero timer first, and its handler acts on the box from
 * inside the waiting loop. Most go through Demander, which also closes a box the gesture left
 * open; those about layout only prepare a FormMsgBox and read its parts without waiting. One table
 * gives the expected buttons per style, and a scan of the program's sources makes sure that each
 * style passed there is in it.
 */
#include "EnvironnementTest.h"
#include "Souris.h"
#include "core/Fichiers.h"
#include "core/Traduction.h"
#include "platform/Twips.h"
#include "shell/BoutonDNL.h"
#include "shell/FormMsgBox.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <set>

namespace {

using Twips::VersPixels;

// Boxes can be nested, so this takes the last of the open ones, the most recent. It gives null
// when none is open.
FormMsgBox* Derniere() {
  const QList<FormMsgBox*> boites = FormMsgBox::Ouvertes();
  return boites.isEmpty() ? nullptr : boites.last();
}

// The label covering the button receives the click directly, without going through the window, so
// this helper cannot show whether a modal box blocks a window. CliquerParLaFenetre is there for
// that.
void Cliquer(BoutonDNL* bouton, Qt::MouseButton souris = Qt::LeftButton) {
  Souris::Cliquer(bouton->Label1(), bouton->Label1()->rect().center(), souris);
}

// A click as the window system delivers it: to the window under the
// pointer, unless a modal window blocks it.
void CliquerParLaFenetre(QWidget* controle) {
  // The centre of the control is converted to the coordinates of its window, as the event is sent
  // there. windowHandle() is null until the native window exists, so the window must have been
  // shown before.
  QWidget* fenetre = controle->window();
  const QPoint point = controle->mapTo(fenetre, controle->rect().center());
  QTest::mouseClick(fenetre->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

// Installs the responder that makes AfficherMessage open real boxes. The translation is reset
// before and after each test, so that the one test that writes a translation file does not change
// the texts the others expect.
class BoiteMessages : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    Traduction::Reinitialiser();
    DefinirRepondeur(std::make_shared<RepondeurFormMsgBox>());
  }
  void TearDown() override {
    Traduction::Reinitialiser();
    EnvironnementTest::TearDown();
  }

  // Asks through AfficherMessage; geste acts on the box once it waits. A box
  // the gesture leaves open is closed afterwards, so that a failing test
  // ends; fermeeParLeGeste tells whether that was needed.
  int Demander(const QString& texte, int style, std::function<void(FormMsgBox*)> geste) {
    fermeeParLeGeste = false;
    // The timer cannot fire before AfficherMessage runs its waiting loop, so the box is already
    // open when the gesture gets it. An ASSERT that fails inside the gesture leaves the gesture
    // only, and the closing below still takes place.
    QTimer::singleShot(0, [this, geste] {
      FormMsgBox* boite = Derniere();
      ASSERT_NE(boite, nullptr);
      geste(boite);
      // The box is read again after the gesture may have closed it, so it has to outlive its
      // closing until this handler returns.
      fermeeParLeGeste = !boite->EstChargee();
      if (!fermeeParLeGeste) boite->Decharger();
    });
    return AfficherMessage(texte, style);
  }

  // Holds the result of the latest Demander only; read it before asking again.
  bool fermeeParLeGeste = false;
};

// What one button must look like and the answer its click must return. For a hidden button neither
// the label nor the answer is checked.
struct BoutonAttendu {
  bool visible;
  const char* libelle;
  int reponse;
};

struct StyleAttendu {
  int style;
  BoutonAttendu oui, no, cancel;
};

constexpr BoutonAttendu kCache{false, "", 0};

// The middle button is "Ok" for style 0 but "OK" for style 1, and the comparison is exact. A style
// newly used in the program needs its row here, or ChaqueStylePasseParLeProgrammeEstDansLaTable
// fails.
const StyleAttendu kStyles[] = {
    {0, kCache, {true, "Ok", 1}, kCache},
    {1, kCache, {true, "OK", 1}, {true, "Cancel", 2}},
    {2, kCache, kCache, {true, "Cancel", 2}},
    {3, {true, "Oui", 6}, {true, "Non", 7}, {true, "Annuler", 2}},
    {4, {true, "Oui", 6}, {true, "Non", 7}, kCache},
    {5, {true, "Oui", 0}, {true, "Ok", 0}, {true, "Annuler", 0}},  // outside the table: design, no answer
    {6, {true, "Oui", 6}, kCache, kCache},
    {7, kCache, {true, "Non", 7}, kCache},
    {16, kCache, {true, "Ok", 1}, kCache},  // an error
};

TEST_F(BoiteMessages, ChaqueStyleMontreSesBoutonsEtChaqueBoutonDonneSaReponse) {
  for (const StyleAttendu& s : kStyles) {
    const BoutonAttendu attendus[] = {s.oui, s.no, s.cancel};
    // A click ends the box, so a new one is asked for each visible button: style 3 opens three,
    // style 0 one. Each time all three buttons are checked before button k is clicked.
    for (int k = 0; k < 3; ++k) {
      if (!attendus[k].visible) continue;
      const int reponse = Demander(QStringLiteral("Continuer"), s.style, [&](FormMsgBox* boite) {
        BoutonDNL* boutons[] = {boite->BoutonDNLOui(), boite->BoutonDNLNo(), boite->BoutonDNLCancel()};
        for (int i = 0; i < 3; ++i) {
          EXPECT_EQ(boutons[i]->isVisible(), attendus[i].visible) << "style " << s.style << " bouton " << i;
          if (attendus[i].visible) {
            EXPECT_EQ(boutons[i]->Libelle(), QString::fromLatin1(attendus[i].libelle)) << "style " << s.style;
          }
        }
        Cliquer(boutons[k]);
      });
      EXPECT_TRUE(fermeeParLeGeste) << "style " << s.style << " bouton " << k;
      EXPECT_EQ(reponse, attendus[k].reponse) << "style " << s.style << " bouton " << k;
    }
  }
}

// The styles the program passes: each call's second argument, a number or a
// constant named with its number. Every one of them is in the table above.
std::set<int> StylesDuCode() {
  // The folder is a macro set by the build. All files are joined into one text, so that a constant
  // defined in one file can be found for a call made in another.
  const QString sources = QStringLiteral(BRENNIX_SOURCES);
  QString tout;
  for (const QString& racine : QStringList{sources, sources + QStringLiteral("/../apps")}) {
    QDirIterator fichiers(racine, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (fichiers.hasNext()) {
      QFile f(fichiers.next());
      if (f.open(QIODevice::ReadOnly)) tout += QString::fromUtf8(f.readAll()) + u'\n';
    }
  }
  std::set<int> styles;
  static const QRegularExpression appel(QStringLiteral("\\bAfficherMessage\\s*\\("));
  for (auto m = appel.globalMatch(tout); m.hasNext();) {
    // The position is just after the opening parenthesis, which is why the depth starts at 1 and
    // the scan ends when it reaches 0.
    qsizetype i = m.next().capturedEnd();
    // The arguments to the closing parenthesis, at the call's own depth.
    int profondeur = 1;
    // Null outside a literal, otherwise the quote that opened it. Commas and brackets inside a
    // message text are thereby ignored.
    QChar guillemet;
    QStringList arguments{QString()};
    for (; i < tout.size() && profondeur > 0; ++i) {
      const QChar c = tout.at(i);
      if (!guillemet.isNull()) {
        // The character after a backslash is skipped, so an escaped quote does not end the
        // literal.
        if (c == u'\\') ++i;
        else if (c == guillemet) guillemet = QChar();
        continue;
      }
      // Only text at depth 1 is kept, and only a comma there starts a new argument. For
      // AfficherMessage(Texte("a, b"), 16) the list becomes "Texte" and " 16": the quoted comma
      // splits nothing, and the style is the second entry.
      if (c == u'"' || c == u'\'') guillemet = c;
      else if (c == u'(' || c == u'{' || c == u'[') ++profondeur;
      else if (c == u')' || c == u'}' || c == u']') --profondeur;
      else if (c == u',' && profondeur == 1) arguments << QString();
      else if (profondeur == 1) arguments.last() += c;
    }
    // A call with the text alone counts as style 0.
    if (arguments.size() < 2) {
      styles.insert(0);
      continue;
    }
    const QString style = arguments.at(1).trimmed();
    if (style.startsWith(QStringLiteral("int "))) continue;  // the declaration itself
    bool nombre = false;
    int valeur = style.toInt(&nombre);
    // A style that is no number is taken as the name of a constant, and its "name = number;" is
    // looked for in the whole text: "= 16;" gives 16. An expression or an unknown name is reported
    // as a failure, and the value then falls to 0.
    if (!nombre) {
      const QRegularExpression constante(QStringLiteral("\\b") + QRegularExpression::escape(style) +
                                         QStringLiteral("\\s*=\\s*(\\d+)\\s*;"));
      const QRegularExpressionMatch trouvee = constante.match(tout);
      EXPECT_TRUE(trouvee.hasMatch()) << "style sans valeur connue : " << style.toStdString();
      valeur = trouvee.captured(1).toInt();
    }
    styles.insert(valeur);
  }
  return styles;
}

TEST_F(BoiteMessages, ChaqueStylePasseParLeProgrammeEstDansLaTable) {
  const std::set<int> styles = StylesDuCode();
  // These three styles must be among those found. Without this check a scan that read no file
  // would give an empty set and the loop below would pass with nothing tested.
  EXPECT_TRUE(styles.count(16) && styles.count(1) && styles.count(0)) << styles.size();
  for (int style : styles) {
    EXPECT_TRUE(std::any_of(std::begin(kStyles), std::end(kStyles), [&](const StyleAttendu& s) { return s.style == style; }))
        << "style " << style;
    // No style of the program is left to the design's three buttons.
    const BoutonsMsgBox boutons = BoutonsMsgBox::DuStyle(style);
    // Style 3 also shows three buttons, but its middle one says "Non". The "Ok" in the middle is
    // what marks the design's own set, the one style 5 gets.
    EXPECT_FALSE(boutons.oui.visible && boutons.no.visible && boutons.cancel.visible && boutons.no.libelle == u"Ok")
        << "style " << style;
  }
}

TEST_F(BoiteMessages, UneErreurMontreSonImageEtUnSeulOk) {
  // The text has neither "?" nor "!", so the error picture can come only from style 16.
  Demander(QStringLiteral("Erreur GET objet : 429"), 16, [](FormMsgBox* b) {
    EXPECT_FALSE(b->Image3()->isHidden());
    EXPECT_TRUE(b->Image1()->isHidden());
    EXPECT_TRUE(b->Image2()->isHidden());
    ASSERT_FALSE(b->Image3()->pixmap().isNull());
    EXPECT_EQ(b->Image3()->pixmap().size(), QSize(44, 44));
    // At 96 dpi the 660 twips are 44 pixels, the size of the picture itself, so it shows without
    // scaling.
    EXPECT_EQ(b->Image3()->geometry(), Twips::Rectangle(300, 180, 660, 660));
    QTest::keyRelease(b->Text1(), Qt::Key_Return);
  });
  EXPECT_TRUE(fermeeParLeGeste);
  FormMsgBox boite;
  // The box is prepared but not shown, so isVisible() would be false for every part. isHidden()
  // tells what was really hidden.
  boite.Preparer(QStringLiteral("Vraiment ?"), 0);
  EXPECT_TRUE(boite.Image3()->isHidden());
}

// While the box waits, the program's other windows take no click; they do
// again once it is answered.
TEST_F(BoiteMessages, LaBoiteBloqueLesAutresFenetresJusquALaReponse) {
  QWidget autre;
  autre.setGeometry(50, 50, 300, 200);
  auto* bouton = new QPushButton(QStringLiteral("Campagnes"), &autre);
  bouton->setGeometry(20, 20, 200, 40);
  int clics = 0;
  QObject::connect(bouton, &QPushButton::clicked, [&] { ++clics; });
  autre.show();
  // The clicks below need the native window, so the test waits until it is on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&autre));
  const int reponse = Demander(QStringLiteral("Appeler le 01 23 45 67 89 ?"), 1, [&](FormMsgBox* b) {
    EXPECT_EQ(QApplication::activeModalWidget(), b);
    // The same click is sent twice in this test: here the modal box must stop it, and after the
    // answer it must count once. That shows the first was blocked and did not merely miss the
    // button.
    CliquerParLaFenetre(bouton);
    EXPECT_EQ(clics, 0);
    CliquerParLaFenetre(b->BoutonDNLCancel()->Label1());
  });
  EXPECT_TRUE(fermeeParLeGeste);
  EXPECT_EQ(reponse, Reponse::Annuler);
  CliquerParLaFenetre(bouton);
  EXPECT_EQ(clics, 1);
}

// The text shows as written: two blanks stay two, markup signs stay text.
TEST_F(BoiteMessages, LeTexteGardeSesBlancs) {
  const QStringList textes = {
      QStringLiteral("traitement interrompu,  20964 fiches restent à traiter"),
      QStringLiteral("Colonnes :   Nom    Prénom\r\n  en retrait <b>pas gras</b> & co"),
      QStringLiteral("C:\\Données\\Brennix  x@y.fr"),
  };
  for (const QString& texte : textes) {
    FormMsgBox boite;
    boite.Preparer(texte, 0);
    QTextDocument lu;
    // The label holds HTML. Reading it back through a document gives the text a user would see,
    // with the markup signs of the sample as plain characters.
    lu.setHtml(boite.Message()->text());
    QString attendu = texte;
    // A CR LF of the message is a single line break once shown, so the expected text is reduced to
    // the same form.
    attendu.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The zero-width spaces are invisible and are dropped before comparing. toPlainText() gives a
    // no-break space back as an ordinary blank, so blanks kept by that means also match.
    EXPECT_EQ(lu.toPlainText().remove(QChar(0x200B)).replace(QChar::LineSeparator, u'\n').toStdString(),
              attendu.toStdString());
  }
}

TEST_F(BoiteMessages, EntreeLanceLeBoutonAnnuler) {
  struct Cas {
    int style;
    int reponse;
  };
  // Enter answers 2 for the styles that have a Cancel button and 0 for the others. In both cases
  // the box must close.
  const Cas cas[] = {{0, 0}, {1, 2}, {2, 2}, {3, 2}, {4, 0}, {6, 0}, {7, 0}};
  for (const Cas& c : cas) {
    const int reponse = Demander(QStringLiteral("Question ?"), c.style, [](FormMsgBox* boite) {
      EXPECT_EQ(boite->focusWidget(), boite->Text1());
      // Text1 holds the focus and the box reacts to the release of the key, so a release alone is
      // enough here.
      QTest::keyRelease(boite->Text1(), Qt::Key_Return);
    });
    EXPECT_TRUE(fermeeParLeGeste) << "style " << c.style;
    EXPECT_EQ(reponse, c.reponse) << "style " << c.style;
  }
}

TEST_F(BoiteMessages, LaReponsePrecedenteNeSertPasALaBoiteSuivante) {
  EXPECT_EQ(Demander(QStringLiteral("Supprimer ?"), 4, [](FormMsgBox* b) { Cliquer(b->BoutonDNLOui()); }), Reponse::Oui);
  // Style 4 has no Cancel, so Enter gives no answer. A 6 here would be the "Oui" kept from the box
  // before. Key_Enter is the keypad's key, where the other tests use Return.
  EXPECT_EQ(Demander(QStringLiteral("Supprimer ?"), 4,
                     [](FormMsgBox* b) { QTest::keyRelease(b->Text1(), Qt::Key_Enter); }),
            Reponse::Aucune);
}

TEST_F(BoiteMessages, LesBoutonsDroitEtDuMilieuRepondentAussi) {
  EXPECT_EQ(Demander(QStringLiteral("Continuer"), 4, [](FormMsgBox* b) { Cliquer(b->BoutonDNLNo(), Qt::RightButton); }),
            Reponse::Non);
  EXPECT_EQ(Demander(QStringLiteral("Continuer"), 1,
                     [](FormMsgBox* b) { Cliquer(b->BoutonDNLCancel(), Qt::MiddleButton); }),
            Reponse::Annuler);
}

TEST_F(BoiteMessages, UneBoiteFermeeAutrementNeDonneAucuneReponse) {
  // close() is what the window's own close box calls, so no button is involved and the caller must
  // get no answer.
  EXPECT_EQ(Demander(QStringLiteral("Continuer ?"), 4, [](FormMsgBox* b) { b->close(); }), Reponse::Aucune);
  EXPECT_TRUE(fermeeParLeGeste);
}

TEST_F(BoiteMessages, LaBoiteEstCelleDuDessin) {
  // The blanks around the text are there on purpose: the box must trim them and show "Bonjour".
  Demander(QStringLiteral("  Bonjour  "), 0, [](FormMsgBox* b) {
    EXPECT_EQ(b->windowTitle(), QStringLiteral("CRM Brennix"));
    // At 96 dpi this is 433 x 114 pixels. A text of one line keeps the height of the design.
    EXPECT_EQ(b->size(), QSize(VersPixels(6495), VersPixels(1710)));
    EXPECT_EQ(b->LibelleMessage(), QStringLiteral("Bonjour"));
    EXPECT_EQ(b->Message()->geometry(), Twips::Rectangle(1380, 180, 4980, 930));
    EXPECT_EQ(b->Message()->font().family(), QStringLiteral("Arial Narrow"));
    EXPECT_EQ(b->Message()->palette().color(QPalette::WindowText), QColor(68, 102, 153));
    EXPECT_EQ(b->BoutonDNLNo()->geometry(), Twips::Rectangle(2460, 1290, 1515, 300));
    EXPECT_EQ(b->BoutonDNLCancel()->geometry(), Twips::Rectangle(4080, 1290, 1575, 300));
    // 1230 twips is the top of the separating line for a short text, so the pixel read there must
    // have its grey.
    EXPECT_EQ(Souris::Pixel(b, QPoint(200, VersPixels(1230))), QColor(192, 192, 192));
    Cliquer(b->BoutonDNLNo());
  });
}

TEST_F(BoiteMessages, UnTexteDePlusDeQuatreLignesAgranditLaBoite) {
  struct Cas {
    int lignes;
    int boite, message, ligne, boutons;  // twips
  };
  // Up to four lines the design's heights hold. From then on each line adds 350 twips to the box:
  // 1710, 2060, 2410. The fifth line moves the inner parts by less, the message by 170 and the
  // line and buttons by 80; the sixth moves them all by 350. The buttons stay 60 twips below the
  // line.
  const Cas cas[] = {
      {1, 1710, 930, 1230, 1290},
      {4, 1710, 930, 1230, 1290},
      {5, 2060, 1100, 1310, 1370},
      {6, 2410, 1450, 1660, 1720},
  };
  for (const Cas& c : cas) {
    QStringList lignes;
    for (int i = 1; i <= c.lignes; ++i) lignes << QStringLiteral("Ligne %1").arg(i);
    const QString texte = lignes.join(QStringLiteral("\r\n"));

    const DispositionMsgBox d = DispositionMsgBox::PourTexte(texte);
    EXPECT_EQ(d.hauteurBoite, c.boite) << c.lignes;
    EXPECT_EQ(d.hauteurMessage, c.message) << c.lignes;
    EXPECT_EQ(d.hautLigne, c.ligne) << c.lignes;
    EXPECT_EQ(d.hautBoutons, c.boutons) << c.lignes;

    FormMsgBox boite;
    // Style 3 is used because it shows all three buttons, whose tops are all compared below.
    boite.Preparer(texte, 3);
    EXPECT_EQ(boite.height(), VersPixels(c.boite)) << c.lignes;
    EXPECT_EQ(boite.Message()->height(), VersPixels(c.message)) << c.lignes;
    EXPECT_EQ(boite.Line1()->y(), VersPixels(c.ligne)) << c.lignes;
    for (BoutonDNL* bouton : {boite.BoutonDNLOui(), boite.BoutonDNLNo(), boite.BoutonDNLCancel()})
      EXPECT_EQ(bouton->y(), VersPixels(c.boutons)) << c.lignes;
    // Text1 is there to take the keyboard and must stay out of sight, so it has to lie below the
    // bottom edge at every height of the box.
    EXPECT_GE(boite.Text1()->y(), boite.height()) << c.lignes;
  }
  // Lines are counted at CR LF only.
  EXPECT_EQ(DispositionMsgBox::PourTexte(QStringLiteral("1\n2\n3\n4\n5")).hauteurBoite, 1710);
}

TEST_F(BoiteMessages, LesPointsDuTexteChoisissentLesImages) {
  struct Cas {
    const char* texte;
    bool question, attention;
  };
  // A "?" calls for the question picture and a "!" for the warning, each independently of the
  // other. The style is 0 throughout, so only the text can make the difference.
  const Cas cas[] = {
      {"Confirmez-vous la suppression de ces sociétés ?", true, false},
      {"La base est en lecture seule !", false, true},
      {"Vraiment ? Tout sera perdu !", true, true},
      {"Enregistrement terminé.", false, false},
  };
  for (const Cas& c : cas) {
    FormMsgBox boite;
    boite.Preparer(QString::fromUtf8(c.texte), 0);
    EXPECT_EQ(!boite.Image2()->isHidden(), c.question) << c.texte;
    EXPECT_EQ(!boite.Image1()->isHidden(), c.attention) << c.texte;
  }
  FormMsgBox boite;
  for (QLabel* image : {boite.Image1(), boite.Image2()}) {
    ASSERT_FALSE(image->pixmap().isNull());
    EXPECT_EQ(image->pixmap().size(), QSize(44, 44));
    EXPECT_EQ(image->geometry(), Twips::Rectangle(300, 180, 660, 660));
  }
  // Both at once: the warning lies over the question.
  boite.Preparer(QStringLiteral("Vraiment ? Tout sera perdu !"), 0);
  boite.show();
  // Both pictures have the same rectangle, and childAt() returns the uppermost child at a point,
  // so this checks the stacking order.
  EXPECT_EQ(boite.childAt(boite.Image1()->geometry().center()), boite.Image1());
}

TEST_F(BoiteMessages, LaBoiteMontreLeTexteTraduitMaisSeRegleSurLOriginal) {
  QDir().mkpath(QFileInfo(Traduction::CheminFichier()).absolutePath());
  // The file starts with a heading line, then has one "original|translation" per line. The
  // translation leaves out the question mark on purpose.
  ASSERT_TRUE(Fichiers::EcrireFichier(Traduction::CheminFichier(),
                                      QStringLiteral("entête\r\nSupprimer ces fiches ?|Delete these records"), 0));
  QWidget premiere;
  TraduireForm(&premiere);
  Demander(QStringLiteral("Supprimer ces fiches ?"), 1, [](FormMsgBox* b) {
    EXPECT_EQ(b->LibelleMessage(), QStringLiteral("Delete these records"));
    // The text shown has no "?" any more, so the question picture can only have been chosen from
    // the original text.
    EXPECT_FALSE(b->Image2()->isHidden());
    Cliquer(b->BoutonDNLNo());
  });
}

TEST_F(BoiteMessages, LesAutresMinuteriesTournentPendantLAttente) {
  int tics = 0;
  QTimer minuterie;
  minuterie.setInterval(1);
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    // The box is answered at the third tick only, so AfficherMessage can return only if the timer
    // keeps firing during the wait.
    if (++tics == 3 && Derniere()) Cliquer(Derniere()->BoutonDNLNo());
  });
  minuterie.start();
  EXPECT_EQ(AfficherMessage(QStringLiteral("Patientez"), 0), Reponse::Ok);
  EXPECT_GE(tics, 3);
}

// A box opened during the wait of another (from a timer, say) is a box of its
// own: each answer goes to its own caller. The later one is answered first:
// the earlier takes no click while it waits.
TEST_F(BoiteMessages, DesBoitesImbriqueesOntChacuneLeurReponse) {
  int reponseInterieure = -1;
  FormMsgBox* exterieure = nullptr;
  QTimer::singleShot(0, [&] {
    exterieure = Derniere();
    // This timer is queued before the inner box opens and fires inside that box's own loop, the
    // only moment when both boxes are waiting.
    QTimer::singleShot(0, [&] {
      ASSERT_EQ(FormMsgBox::Ouvertes().size(), 2);
      FormMsgBox* interieure = Derniere();
      ASSERT_NE(interieure, exterieure);
      // The click on the outer box must have no effect while the inner one is up. The same click,
      // sent again later, is the one that answers it.
      CliquerParLaFenetre(exterieure->BoutonDNLOui()->Label1());
      EXPECT_TRUE(exterieure->EstChargee());
      CliquerParLaFenetre(interieure->BoutonDNLNo()->Label1());
      EXPECT_FALSE(interieure->EstChargee());
      EXPECT_TRUE(exterieure->EstChargee());
      // The outer box can be answered only once the inner call has returned, so its click is put
      // off to a later turn of the event loop.
      QTimer::singleShot(0, [&] { CliquerParLaFenetre(exterieure->BoutonDNLOui()->Label1()); });
    });
    reponseInterieure = AfficherMessage(QStringLiteral("Rappel : appeler M. Durand ?"), 4);
  });
  const int reponseExterieure = AfficherMessage(QStringLiteral("Supprimer la société ?"), 4);
  EXPECT_EQ(reponseExterieure, Reponse::Oui);
  EXPECT_EQ(reponseInterieure, Reponse::Non);
  // The inner "Non" and the outer "Oui" differ, so answers given to the wrong caller would show.
  // No box may stay in the list afterwards.
  EXPECT_TRUE(FormMsgBox::Ouvertes().isEmpty());
}

TEST_F(BoiteMessages, UneBoiteHorsDeLEcranRevientAQuatreMilleTwips) {
  FormMsgBox boite;
  boite.Preparer(QStringLiteral("Information"), 0);
  // The box is loaded first and moved afterwards, so it is off the screen when the wait begins.
  boite.Charger();
  boite.move(-30, -40);
  QPoint position;
  QTimer::singleShot(0, [&] {
    // The position is read during the wait, after the box has been put back and before the click
    // closes it.
    position = boite.pos();
    Cliquer(boite.BoutonDNLNo());
  });
  EXPECT_EQ(boite.Attendre(), Reponse::Ok);
  EXPECT_EQ(position, QPoint(VersPixels(4000), VersPixels(4000)));
}

// The text "Message" alone makes the box close by itself, although style 1 has two buttons, and
// the caller gets no answer.
TEST_F(BoiteMessages, UnMessageQuiSeLitMessageSeFermeSeul) {
  FormMsgBox boite;
  boite.Preparer(QStringLiteral("Message"), 1);
  boite.Charger();
  QTimer secours;
  bool secouru = false;
  secours.setSingleShot(true);
  QObject::connect(&secours, &QTimer::timeout, [&] {
    secouru = true;
    boite.Decharger();
  });
  // The rescue timer is due at the first turn of the event loop. If the box did not close by
  // itself it would end the wait, and secouru would record it.
  secours.start(0);
  EXPECT_EQ(boite.Attendre(), Reponse::Aucune);
  // Stopped so that it cannot fire any more before the flag is read.
  secours.stop();
  EXPECT_FALSE(secouru);
  EXPECT_FALSE(boite.isVisible());
}

}  // namespace

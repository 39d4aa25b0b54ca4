#include "EnvironnementTest.h"
#include "Souris.h"
#include "core/Fichiers.h"
#include "core/Traduction.h"
#include "platform/Twips.h"
#include "shell/BoutonDNL.h"
#include "shell/FormMsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

using Twips::VersPixels;

FormMsgBox* Derniere() {
  const QList<FormMsgBox*> boites = FormMsgBox::Ouvertes();
  return boites.isEmpty() ? nullptr : boites.last();
}

void Cliquer(BoutonDNL* bouton, Qt::MouseButton souris = Qt::LeftButton) {
  Souris::Cliquer(bouton->Label1(), bouton->Label1()->rect().center(), souris);
}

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
    QTimer::singleShot(0, [this, geste] {
      FormMsgBox* boite = Derniere();
      ASSERT_NE(boite, nullptr);
      geste(boite);
      fermeeParLeGeste = !boite->EstChargee();
      if (!fermeeParLeGeste) boite->Decharger();
    });
    return AfficherMessage(texte, style);
  }

  bool fermeeParLeGeste = false;
};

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

const StyleAttendu kStyles[] = {
    {0, kCache, {true, "Ok", 1}, kCache},
    {1, kCache, {true, "OK", 1}, {true, "Cancel", 2}},
    {2, kCache, kCache, {true, "Cancel", 2}},
    {3, {true, "Oui", 6}, {true, "Non", 7}, {true, "Annuler", 2}},
    {4, {true, "Oui", 6}, {true, "Non", 7}, kCache},
    {5, {true, "Oui", 0}, {true, "Ok", 0}, {true, "Annuler", 0}},  // outside the table: design, no answer
    {6, {true, "Oui", 6}, kCache, kCache},
    {7, kCache, {true, "Non", 7}, kCache},
};

TEST_F(BoiteMessages, ChaqueStyleMontreSesBoutonsEtChaqueBoutonDonneSaReponse) {
  for (const StyleAttendu& s : kStyles) {
    const BoutonAttendu attendus[] = {s.oui, s.no, s.cancel};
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

TEST_F(BoiteMessages, EntreeLanceLeBoutonAnnuler) {
  struct Cas {
    int style;
    int reponse;
  };
  const Cas cas[] = {{0, 0}, {1, 2}, {2, 2}, {3, 2}, {4, 0}, {6, 0}, {7, 0}};
  for (const Cas& c : cas) {
    const int reponse = Demander(QStringLiteral("Question ?"), c.style, [](FormMsgBox* boite) {
      EXPECT_EQ(boite->focusWidget(), boite->Text1());
      QTest::keyRelease(boite->Text1(), Qt::Key_Return);
    });
    EXPECT_TRUE(fermeeParLeGeste) << "style " << c.style;
    EXPECT_EQ(reponse, c.reponse) << "style " << c.style;
  }
}

TEST_F(BoiteMessages, LaReponsePrecedenteNeSertPasALaBoiteSuivante) {
  EXPECT_EQ(Demander(QStringLiteral("Supprimer ?"), 4, [](FormMsgBox* b) { Cliquer(b->BoutonDNLOui()); }), Reponse::Oui);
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
  EXPECT_EQ(Demander(QStringLiteral("Continuer ?"), 4, [](FormMsgBox* b) { b->close(); }), Reponse::Aucune);
  EXPECT_TRUE(fermeeParLeGeste);
}

TEST_F(BoiteMessages, LaBoiteEstCelleDuDessin) {
  Demander(QStringLiteral("  Bonjour  "), 0, [](FormMsgBox* b) {
    EXPECT_EQ(b->windowTitle(), QStringLiteral("CRM Brennix"));
    EXPECT_EQ(b->size(), QSize(VersPixels(6495), VersPixels(1710)));
    EXPECT_EQ(b->LibelleMessage(), QStringLiteral("Bonjour"));
    EXPECT_EQ(b->Message()->geometry(), Twips::Rectangle(1380, 180, 4980, 930));
    EXPECT_EQ(b->Message()->font().family(), QStringLiteral("Arial Narrow"));
    EXPECT_EQ(b->Message()->palette().color(QPalette::WindowText), QColor(68, 102, 153));
    EXPECT_EQ(b->BoutonDNLNo()->geometry(), Twips::Rectangle(2460, 1290, 1515, 300));
    EXPECT_EQ(b->BoutonDNLCancel()->geometry(), Twips::Rectangle(4080, 1290, 1575, 300));
    EXPECT_EQ(Souris::Pixel(b, QPoint(200, VersPixels(1230))), QColor(192, 192, 192));
    Cliquer(b->BoutonDNLNo());
  });
}

TEST_F(BoiteMessages, UnTexteDePlusDeQuatreLignesAgranditLaBoite) {
  struct Cas {
    int lignes;
    int boite, message, ligne, boutons;  // twips
  };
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
    boite.Preparer(texte, 3);
    EXPECT_EQ(boite.height(), VersPixels(c.boite)) << c.lignes;
    EXPECT_EQ(boite.Message()->height(), VersPixels(c.message)) << c.lignes;
    EXPECT_EQ(boite.Line1()->y(), VersPixels(c.ligne)) << c.lignes;
    for (BoutonDNL* bouton : {boite.BoutonDNLOui(), boite.BoutonDNLNo(), boite.BoutonDNLCancel()})
      EXPECT_EQ(bouton->y(), VersPixels(c.boutons)) << c.lignes;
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
  EXPECT_EQ(boite.childAt(boite.Image1()->geometry().center()), boite.Image1());
}

TEST_F(BoiteMessages, LaBoiteMontreLeTexteTraduitMaisSeRegleSurLOriginal) {
  QDir().mkpath(QFileInfo(Traduction::CheminFichier()).absolutePath());
  ASSERT_TRUE(Fichiers::EcrireFichier(Traduction::CheminFichier(),
                                      QStringLiteral("entête\r\nSupprimer ces fiches ?|Delete these records"), 0));
  QWidget premiere;
  TraduireForm(&premiere);
  Demander(QStringLiteral("Supprimer ces fiches ?"), 1, [](FormMsgBox* b) {
    EXPECT_EQ(b->LibelleMessage(), QStringLiteral("Delete these records"));
    EXPECT_FALSE(b->Image2()->isHidden());
    Cliquer(b->BoutonDNLNo());
  });
}

TEST_F(BoiteMessages, LesAutresMinuteriesTournentPendantLAttente) {
  int tics = 0;
  QTimer minuterie;
  minuterie.setInterval(1);
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    if (++tics == 3 && Derniere()) Cliquer(Derniere()->BoutonDNLNo());
  });
  minuterie.start();
  EXPECT_EQ(AfficherMessage(QStringLiteral("Patientez"), 0), Reponse::Ok);
  EXPECT_GE(tics, 3);
}

// A box opened during the wait of another (from a timer, say) is a box of its
// own: each answer goes to its own caller.
TEST_F(BoiteMessages, DesBoitesImbriqueesOntChacuneLeurReponse) {
  int reponseInterieure = -1;
  FormMsgBox* exterieure = nullptr;
  QTimer::singleShot(0, [&] {
    exterieure = Derniere();
    QTimer::singleShot(0, [&] {
      ASSERT_EQ(FormMsgBox::Ouvertes().size(), 2);
      FormMsgBox* interieure = Derniere();
      ASSERT_NE(interieure, exterieure);
      Cliquer(exterieure->BoutonDNLOui());
      EXPECT_FALSE(exterieure->EstChargee());
      EXPECT_TRUE(interieure->EstChargee());
      Cliquer(interieure->BoutonDNLNo());
    });
    reponseInterieure = AfficherMessage(QStringLiteral("Rappel : appeler M. Durand ?"), 4);
  });
  const int reponseExterieure = AfficherMessage(QStringLiteral("Supprimer la société ?"), 4);
  EXPECT_EQ(reponseExterieure, Reponse::Oui);
  EXPECT_EQ(reponseInterieure, Reponse::Non);
  EXPECT_TRUE(FormMsgBox::Ouvertes().isEmpty());
}

TEST_F(BoiteMessages, UneBoiteHorsDeLEcranRevientAQuatreMilleTwips) {
  FormMsgBox boite;
  boite.Preparer(QStringLiteral("Information"), 0);
  boite.Charger();
  boite.move(-30, -40);
  QPoint position;
  QTimer::singleShot(0, [&] {
    position = boite.pos();
    Cliquer(boite.BoutonDNLNo());
  });
  EXPECT_EQ(boite.Attendre(), Reponse::Ok);
  EXPECT_EQ(position, QPoint(VersPixels(4000), VersPixels(4000)));
}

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
  secours.start(0);
  EXPECT_EQ(boite.Attendre(), Reponse::Aucune);
  secours.stop();
  EXPECT_FALSE(secouru);
  EXPECT_FALSE(boite.isVisible());
}

}  // namespace

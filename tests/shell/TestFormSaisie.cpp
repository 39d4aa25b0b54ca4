// The program's input box, answered as a user would.

#include "EnvironnementTest.h"
#include "core/BoiteSaisie.h"
#include "shell/FormSaisie.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Checks the input box through DemanderSaisie, with the real dialog installed as the responder.
// The call blocks while the dialog is open, so a timer queued beforehand plays the user from
// inside it: it notes what is shown, types, and presses a button. The results are compared once
// the call has returned.
class FormSaisieTest : public EnvironnementTest {};

TEST_F(FormSaisieTest, RendLeTexteSaisiOuRienSurAnnuler) {
  struct Cas {
    const char* nom;
    const char* titre;
    const char* saisie;  // nullptr: the suggested answer is kept
    bool valider;
    const char* attendu;
  };
  const Cas cas[] = {
      {"texte saisi", "", "Partenaires", true, "Partenaires"},
      {"réponse proposée", "Brennix", nullptr, true, "Client"},
      {"annuler", "", "Partenaires", false, ""},
      {"texte effacé", "", "", true, ""},
  };
  DefinirRepondeurSaisie(std::make_shared<RepondeurFormSaisie>());
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QString titre;
    QString invite;
    QString proposee;
    // Must be queued before DemanderSaisie and fires in the dialog's own event loop. Capturing by
    // reference works because the locals outlive the blocking call.
    QTimer::singleShot(0, [&] {
      auto* boite = qobject_cast<FormSaisie*>(QApplication::activeModalWidget());
      ASSERT_NE(boite, nullptr);
      titre = boite->windowTitle();
      invite = boite->findChild<QLabel*>(QStringLiteral("Invite"))->text();
      auto* texte = boite->findChild<QLineEdit*>(QStringLiteral("Texte"));
      proposee = texte->text();
      // An empty string clears the field, while nullptr leaves "Client" in it.
      if (c.saisie) texte->setText(QString::fromUtf8(c.saisie));
      auto* boutons = boite->findChild<QDialogButtonBox*>();
      boutons->button(c.valider ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });

    const QString reponse = DemanderSaisie(QStringLiteral("Nom de la nouvelle catégorie"), QString::fromLatin1(c.titre),
                                           QStringLiteral("Client"));

    EXPECT_EQ(reponse, QString::fromUtf8(c.attendu));
    EXPECT_EQ(invite, QStringLiteral("Nom de la nouvelle catégorie"));
    EXPECT_EQ(proposee, QStringLiteral("Client"));
    // Without a title, the box takes the application's name.
    EXPECT_EQ(titre, *c.titre ? QString::fromLatin1(c.titre) : QApplication::applicationName());
  }
  DefinirRepondeurSaisie(nullptr);
}

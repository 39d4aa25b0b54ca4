#pragma once
// The Google sign-in window "Configuration Google Calendar". It hosts no
// browser: opening it (and its button "Réessayer") starts a listener on
// 127.0.0.1 and hands Google's consent page to the system browser; Google
// sends the browser back to the listener with the code. The window closes
// itself once the code came (or Google reported a refusal); closing it in
// any way sets FenetreGoogleFermee.

#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

class QLabel;
class QOAuthHttpServerReplyHandler;
class QPushButton;

namespace EtatForm2 {
// The Google account of the user, sent as login hint (the settings store's
// "GoogleUsername").
QString& CompteGoogle();
}  // namespace EtatForm2

// The logic behind the window: one consent leg at a time.
class ConsentementGoogle : public QObject {
  Q_OBJECT

 public:
  explicit ConsentementGoogle(QObject* parent = nullptr);
  ~ConsentementGoogle() override;

  // A new listener, new state and verifier values, the consent address
  // handed to the desktop's opener. False when no listener could start.
  bool Demarrer();
  // The consent address of the leg in progress.
  QUrl Adresse() const { return m_adresse; }
  // The listener's port (0 when none listens).
  quint16 Port() const;
  void Arreter();
  void ArreterApresReponse();

  // Handles the values the browser brought back to the listener.
  void TraiterRetour(const QVariantMap& valeurs);

 Q_SIGNALS:
  // The leg ended: with a code (true) or with Google's refusal (false).
  void Termine(bool avecCode);

 private:
  QPointer<QOAuthHttpServerReplyHandler> m_ecoute;
  QUrl m_adresse;
  // A page was just given to the browser: the listener lives on a moment
  // so that it goes out whole.
  bool m_pageDonnee = false;
};

// How a sign-in ended, and what the program says of it.
enum class IssueConnexionGoogle { Reussie, Refusee, Echouee, Abandonnee, SansIdentifiant };
struct ResultatConnexionGoogle {
  IssueConnexionGoogle issue = IssueConnexionGoogle::Abandonnee;
  QString message;
};

inline const QString kConnexionReussie = QStringLiteral("Connexion réussie");
inline const QString kConnexionRefusee = QStringLiteral("Connexion refusée par Google");
inline const QString kSansIdentifiantGoogle = QStringLiteral(
    "Cette installation n'a pas d'identifiant client Google (GoogleClientId dans installation.txt) : la connexion à "
    "Google est impossible. Demandez-le à la personne qui a installé Brennix.");

class Form2 : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kTitre = "Configuration Google Calendar";

  explicit Form2(QWidget* parent = nullptr);

  ConsentementGoogle& Consentement() { return m_consentement; }
  QPushButton* Command1() const { return m_reessayer; }

  void done(int resultat) override;

 protected:
  void showEvent(QShowEvent* evenement) override;

 private:
  ConsentementGoogle m_consentement;
  QPushButton* m_reessayer = nullptr;
  QLabel* m_consigne = nullptr;
  bool m_demarre = false;
};

// The settings page's sign-in: without the installation's client
// identifier, says so and opens nothing; else the window shown modally
// until it has finished, then the code it brought exchanged for the tokens
// (a code is sent once, never an old one again).
ResultatConnexionGoogle ConnexionGoogle(QWidget* parent = nullptr);

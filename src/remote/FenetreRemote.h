#pragma once
// Telvane's main window: shows FormRemote and hands every action to
// ServeurRemote; the poll timer drives TickRelais. 391 pixels high, or 548
// with the traffic history.

#include "remote/RelaisWeb.h"

#include <QWidget>
#include <memory>

class QLabel;
class QListWidget;
class QLineEdit;
class QSystemTrayIcon;
class QTimer;

namespace remote {

class BoucleInterrogation;
class BoutonDNL;
class FormReduire;
class ServeurRemote;
class TickRelais;

class FenetreRemote : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHauteurCompacte = 391;  // 5865 twips
  static constexpr int kHauteurHistorique = 548;  // 8220 twips

  // relais: the relay to poll (RelaisHttp on AdresseRelais when null).
  explicit FenetreRemote(std::unique_ptr<RelaisWeb> relais = nullptr, QWidget* parent = nullptr);
  ~FenetreRemote() override;

  // The window's load (after it is shown): false when Telvane ends.
  bool Charger(const QString& ligneDeCommande);

  ServeurRemote& Serveur() const { return *m_serveur; }
  BoucleInterrogation& Boucle() const { return *m_boucle; }
  TickRelais& Tick() const { return *m_tick; }
  QTimer* Minuterie() const { return m_minuterie; }
  FormReduire* Avis() const { return m_avis; }
  QSystemTrayIcon* Icone() const { return m_icone; }
  QListWidget* ListeUtilisateurs() const { return m_listeUtil; }

  // Buttons and links by their captions, for the tests.
  BoutonDNL* Bouton(const QString& libelle) const;

  void Masquer();
  void Reduire();
  void BasculerHistorique();
  void ChoisirPourEnvoi();

 Q_SIGNALS:
  // The window closed: the program ends.
  void Fermee();

 protected:
  void closeEvent(QCloseEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void Construire();
  void Rafraichir();
  void Parcourir();
  void Fermer();
  void Clignoter();

  std::unique_ptr<RelaisWeb> m_relais;
  std::unique_ptr<BoucleInterrogation> m_boucle;
  std::unique_ptr<ServeurRemote> m_serveur;
  std::unique_ptr<TickRelais> m_tick;
  QTimer* m_minuterie;
  QLabel* m_base = nullptr;
  QLabel* m_url = nullptr;
  QLabel* m_etat = nullptr;
  QLabel* m_indicateur = nullptr;
  QListWidget* m_log = nullptr;
  static constexpr int kLignesVues = 100;
  qsizetype m_lignesVues = 0;  // lines of the state's list already shown
  QLineEdit* m_resultat = nullptr;
  QListWidget* m_listeUtil = nullptr;
  QList<BoutonDNL*> m_boutons;
  FormReduire* m_avis = nullptr;
  QSystemTrayIcon* m_icone = nullptr;
  BoutonDNL* m_demarrer = nullptr;
};

}  // namespace remote

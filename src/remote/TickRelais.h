#pragma once
// One poll of the relay, as the window's timer starts it: read the pending
// request, log it, answer it through the dispatcher, and read again at once
// while requests wait (at most kRequetesParTour in one tick), or follow the
// relay's word; the loop's indicator and idle counter say how it ended. A
// tick that comes while the previous one still waits for the relay is
// skipped.

#include <QObject>
#include <QString>
#include <functional>

namespace remote {

class BoucleInterrogation;
class FormRemote;
class RelaisWeb;
enum class IssueRelais;

class TickRelais : public QObject {
  Q_OBJECT

 public:
  using Traitement = std::function<QString(const QString& requete, const QString& utilisateur)>;

  // traiter is the dispatcher (TraiterRequete unless a test gives another).
  TickRelais(FormRemote& etat, BoucleInterrogation& boucle, RelaisWeb& relais, Traitement traiter = {});

  static constexpr int kRequetesParTour = 500;

  // One tick; returns at once, the tick ends with TickFini.
  void Tick();

 Q_SIGNALS:
  void TickFini();

 private:
  void Lire();
  void Lu(IssueRelais issue, const QString& reponse);
  void Finir(IssueRelais issue);

  FormRemote& m_etat;
  BoucleInterrogation& m_boucle;
  RelaisWeb& m_relais;
  Traitement m_traiter;
  int m_servies = 0;  // requests answered in this tick
};

}  // namespace remote

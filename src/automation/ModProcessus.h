#pragma once
// The automatic processes: rules that chain tasks when events occur.

// Runs the due tasks of the automatic processes.
void ExecuterTaches();

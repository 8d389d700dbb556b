#pragma once
// The scenes of the application, by build index.
struct AppOptions;

void RegisterAppScenes(const AppOptions& options);

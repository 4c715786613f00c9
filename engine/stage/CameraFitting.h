#pragma once

class CEntityCamera;
struct RenderContext;

// How a window of a given size is shown: the centred viewport in pixels, the
// virtual width the zoom is taken from and the resulting zoom. The visible world
// area is the viewport size times the zoom.
struct WindowFit {
  int viewportWidth = 0;
  int viewportHeight = 0;
  float virtualWidth = 0.0f;
  float zoom = 1.0f;
};

// The fitting rule, all in single precision: wide windows are pillarboxed to an
// aspect of 1.775 and show 1136 x 640; down to an aspect of 1.5 the whole window
// shows 640 units of height; down to 4:3 the height shown grows to 768; narrower
// windows are letterboxed to 4:3 and show 1024 x 768.
WindowFit FitWindow(int windowWidth, int windowHeight);

// Fits camera (or a default camera when null) to the window and sets up render
// slots 1..11 with it; the context's view size becomes the viewport size.
void SetupCameras(RenderContext& context, CEntityCamera* camera, int windowWidth, int windowHeight);

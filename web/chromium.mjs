// What the browser tests share: Debian's Chromium launched as they all launch it, and the
// phone they emulate.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Software WebGL 2 (SwiftShader) on a machine without a GPU; audio waits for a gesture as
// on a phone; nothing reaches outside this machine.
export function chromiumLaunch(executablePath) {
    return {
        executablePath: executablePath ?? '/usr/bin/chromium',
        headless: true,
        ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
        args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
            '--autoplay-policy=document-user-activation-required', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
    };
}
